// The display areas told to the filter driver and stored in the registry:
// each display's rectangle scaled to 0-65535 of the primary display's size.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "display_table.h"

namespace caplib {

inline constexpr const char* kAreaKey = "SOFTWARE\\PVelmora";

struct ScaledArea {
  std::int32_t left = 0, top = 0, width = 0, height = 0;  // L, T, X (width - 1), Y (height - 1)
};

using DisplayAreas = std::array<ScaledArea, kMaxDisplays>;

// The areas of display numbers 0-8; numbers past the count get the primary
// rectangle. Nullopt when no display starts at (0, 0) with a non-empty size,
// so there is nothing to scale by.
std::optional<DisplayAreas> scaled_areas(const DisplayTable& table);

// Stores one display number's area under its fixed value name.
bool store_area(int display, const ScaledArea& area);

}  // namespace caplib
