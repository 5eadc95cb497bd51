// The desktop's displays as the library exports them, and the refresh that
// tells the filter driver and the registry where every display lies and which
// display each controller maps to.
#include "caplib/caplib.h"
#include "display_areas.h"
#include "display_table.h"
#include "filter_driver.h"
#include "os_code.h"
#include "rotation_sources.h"
#include "trace.h"

namespace caplib {
namespace {

bool is_display(int display) { return display >= 0 && display < displays().count; }

std::uint8_t rotation_of(int display) {
  return display >= 0 && display < kMaxDisplays ? displays().rotations[static_cast<std::size_t>(display)] : 0;
}

void tell_areas(const platform::control_device::Handle& filter) {
  const auto areas = scaled_areas(displays());
  if (!areas) {
    trace("no display starts at (0, 0); areas neither stored nor sent");
    return;
  }
  for (int d = 0; d < kMaxDisplays; ++d) {
    const ScaledArea& area = (*areas)[static_cast<std::size_t>(d)];
    store_area(d, area);
    if (filter) send_display_offset(filter, d, area);
  }
}

// With one display every controller maps to it, whatever its screen number.
void tell_controllers() {
  const bool single = displays().count == 1;
  for (int i = 0; i < table().count; ++i) {
    const int display = single ? 0 : GetPCTScreenNumber(i);
    SendDisplayNum(i, display);
    SendRotation(i, rotation_of(display));
  }
}

}  // namespace
}  // namespace caplib

extern "C" {

int GetPCTScreens(void) {
  const int os = caplib::os_code();
  if (os <= 1999) return 0;
  auto filter = caplib::table().count > 0 ? caplib::open_filter() : platform::control_device::Handle();
  if (!caplib::enumerate_displays()) return 0;
  caplib::displays().rotations.fill(0);
  caplib::fill_rotations(os);
  caplib::tell_areas(filter);
  filter.close();
  caplib::tell_controllers();
  return caplib::displays().count;
}

int GetPCTScreenArea(int display, int rect[4]) {
  if (!caplib::is_display(display) || !rect) return 0;
  const auto& r = caplib::displays().rects[static_cast<std::size_t>(display)];
  rect[0] = r.left;
  rect[1] = r.top;
  rect[2] = r.right;
  rect[3] = r.bottom;
  return 1;
}

int GetPCTScreenRotation(int display) { return caplib::rotation_of(display); }

}  // extern "C"
