/*
 * Fills displays().rotations, one value from 0 to 3 per display, from the first of three sources
 * that answers. Each source matches its answers to table displays by name, so the display table
 * must be enumerated first.
 */
#include "rotation_sources.h"

#include <optional>
#include <vector>

#include <platform/display.h>

#include "display_table.h"
#include "trace.h"

namespace caplib {
namespace {

namespace display = platform::display;

constexpr int kOrientation90Alternative = 14;

void set_rotation(int display_number, int rotation) {
  // Negative display numbers are skipped.
  if (display_number >= 0) displays().rotations[static_cast<std::size_t>(display_number)] = static_cast<std::uint8_t>(rotation);
}

}  // namespace

int rotation_of_orientation(int orientation) {
  switch (orientation) {
    case 90:
    case kOrientation90Alternative: return 1;
    case 180: return 2;
    case 270: return 3;
    default: return 0;
  }
}

bool rotations_from_vendor_a() {
  if (!display::vendor_a_present()) return false;
  int index = 0;
  // Asks for displays 0, 1, 2 and so on until one gives no answer. Any answer at all makes this
  // the source used.
  for (auto answer = display::vendor_a_display(index); answer; answer = display::vendor_a_display(++index))
    set_rotation(display_named_by(answer->display_name), rotation_of_orientation(answer->orientation));
  return index > 0;
}

bool rotations_from_vendor_b() {
  if (!display::vendor_b_present()) return false;
  const auto adapters = display::vendor_b_adapters();
  if (!adapters) return false;
  const DisplayTable& table = displays();
  // Works in two passes. Each table display first gets the index of the first adapter whose name
  // names it. Then every mode's orientation goes to all displays on that adapter.
  std::vector<std::optional<int>> adapter_of(static_cast<std::size_t>(table.count));
  for (std::size_t d = 0; d < adapter_of.size(); ++d)
    for (const auto& adapter : *adapters)
      if (names_display(adapter.display_name, table.names[d].view())) {
        adapter_of[d] = adapter.index;
        break;
      }
  const auto modes = display::vendor_b_modes();
  if (!modes) return false;
  for (const auto& mode : *modes)
    for (std::size_t d = 0; d < adapter_of.size(); ++d)
      if (adapter_of[d] == mode.adapter_index) set_rotation(static_cast<int>(d), rotation_of_orientation(mode.orientation));
  // True once the mode list exists, even when no display matched an adapter.
  return true;
}

void GetScreenRotation() {
  for (const auto& monitor : display::monitors())
    if (const auto degrees = display::orientation(monitor.device_name))
      set_rotation(display_named_by(monitor.device_name), *degrees / 90 % 4);
}

void fill_rotations(int os_code) {
  if (rotations_from_vendor_a()) {
    trace("rotations from the first vendor library");
  } else if (rotations_from_vendor_b()) {
    trace("rotations from the second vendor library");
  } else if (os_code == 2003 || os_code >= 2006) {
    GetScreenRotation();
  }
}

}  // namespace caplib
