// The process-wide table of the desktop's displays, rebuilt at each monitor
// enumeration: up to nine displays in the platform's monitor order, with
// their rectangles, monitor interface paths and rotations.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <platform/display.h>

#include "controller_table.h"

namespace caplib {

inline constexpr int kMaxDisplays = 9;

struct DisplayTable {
  int count = 0;
  std::array<Text<20>, kMaxDisplays> names{};  // DISPLAY1 for \\.\DISPLAY1
  std::array<platform::display::Rect, kMaxDisplays> rects{};
  std::array<Text<260>, kMaxDisplays> monitor_paths{};
  std::array<std::uint8_t, kMaxDisplays> rotations{};  // 0 none, 1 90°, 2 180°, 3 270° counter-clockwise
};

DisplayTable& displays();

// Clears the table but its rotations and enumerates the monitors
// (DispEnumProc for each); the first nine are kept. False when there is no
// monitor.
bool enumerate_displays();

// A device name without its "\" and "." characters.
std::string strip_display_name(std::string_view device_name);
// Whether text names the display: it contains the stripped name, and not as
// the start of a longer number (DISPLAY1 is not named by \\.\DISPLAY10).
bool names_display(std::string_view text, std::string_view stripped);

// The display number 0-8 whose stripped name the text names, or -1.
int display_named_by(std::string_view text);

}  // namespace caplib
