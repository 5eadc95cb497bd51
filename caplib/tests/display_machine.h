// A simulated machine with monitors and (optionally) the PCT filter driver,
// and readers for what the filter driver and the display-area store were told.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <platform/display.h>

#include "caplib_machine.h"

namespace caplib_test {

using Rect = platform::display::Rect;

inline constexpr std::uint32_t kSetDisplayOffset = 0x220090;
inline constexpr std::uint32_t kSetDisplayNumber = 0x2200F4;
inline constexpr std::uint32_t kSetRotation = 0x2200FC;

inline const Rect kFullHd{0, 0, 1920, 1080};
inline const Rect kLeftSxga{-1280, 0, 0, 1024};

class DisplayMachine : public CaplibMachine {
 protected:
  // Controllers, monitors in order and the filter driver; enumerated, log marked.
  void start_with(const json& devices, const std::vector<Rect>& monitors, bool filter_driver = true,
                  const json& os = json::object());
  // Loads each controller's set (from flash: a fresh controller gets defaults).
  void load_sets();

  // Inputs of the filter-driver requests with this code since the mark, as hex.
  std::vector<std::string> filter_inputs(std::uint32_t code) const;
  // The stored area of a display number: left, top, width - 1, height - 1.
  std::optional<std::array<std::int32_t, 4>> stored_area(int display) const;
};

// The 17-byte area request input: display number, then four little-endian values.
std::string area_input(int display, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
// A 5-byte per-mouse request input: PDO number and one value.
std::string mouse_input(int index, int value);

}  // namespace caplib_test
