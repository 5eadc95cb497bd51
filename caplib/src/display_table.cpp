/*
 * Keeps one process-wide display table and refills it from the platform's monitor list. Each
 * display is paired with the last attached monitor whose device name names it. Matching strips the
 * separators from device names and rejects a match that runs on into more digits.
 */
#include "display_table.h"

#include <cctype>

#include "trace.h"

namespace caplib {
namespace {

namespace display = platform::display;

// The interface path of the attached monitor whose device name names the
// display; the last match wins.
std::string monitor_path_of(std::string_view stripped) {
  std::string path;
  for (const auto& monitor : display::attached_monitors())
    if (names_display(monitor.device_name, stripped)) path = monitor.interface_path;
  return path;
}

void DispEnumProc(const display::Monitor& monitor) {
  DisplayTable& table = displays();
  // Monitors past the ninth are dropped, and the count is raised only after the slot is filled.
  if (table.count >= kMaxDisplays) return;
  const auto at = static_cast<std::size_t>(table.count);
  const std::string stripped = strip_display_name(monitor.device_name);
  table.rects[at] = monitor.rect;
  table.names[at].assign(stripped);
  table.monitor_paths[at].assign(monitor_path_of(stripped));
  ++table.count;
}

}  // namespace

DisplayTable& displays() {
  static DisplayTable table;
  return table;
}

bool enumerate_displays() {
  // Rotations are kept: only the full refresh of the screens reads them anew.
  const auto rotations = displays().rotations;
  displays() = DisplayTable{};
  displays().rotations = rotations;
  const auto monitors = display::monitors();
  for (const auto& monitor : monitors) DispEnumProc(monitor);
  trace("displays: %zu monitors, %d kept", monitors.size(), displays().count);
  return displays().count > 0;
}

std::string strip_display_name(std::string_view device_name) {
  std::string out;
  for (char c : device_name)
    if (c != '\\' && c != '.') out += c;
  return out;
}

bool names_display(std::string_view text, std::string_view stripped) {
  if (stripped.empty()) return false;
  // Every occurrence is tried. "DISPLAY10 DISPLAY1" is rejected at its first match but accepted at
  // the second, which ends the text. An empty name never matches.
  for (auto at = text.find(stripped); at != std::string_view::npos; at = text.find(stripped, at + 1)) {
    const auto end = at + stripped.size();
    if (end == text.size() || !std::isdigit(static_cast<unsigned char>(text[end]))) return true;
  }
  return false;
}

int display_named_by(std::string_view text) {
  const DisplayTable& table = displays();
  for (int d = 0; d < table.count; ++d)
    if (names_display(text, table.names[static_cast<std::size_t>(d)].view())) return d;
  return -1;
}

}  // namespace caplib
