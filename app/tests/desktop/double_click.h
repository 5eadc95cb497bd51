// What both mouse pages share on the desktop: the double-click sliders, which
// set the system's double-click time and area, and the colours of the test square.
#pragma once
#include <string>

#include "CDrawArea.h"
#include "desktop_fixture.h"
#include "platform/display.h"
#include "resource.h"

namespace double_click {

inline std::wstring Number(int position) { return std::to_wstring(position); }

inline SliderCase Speed() {
  return {"double-click speed", IDC_SPEED_SLIDER, IDC_SPEED_EDIT, 650,
          [] { return static_cast<int>(platform::display::double_click_time()); }, Number};
}

inline SliderCase Area() {
  return {"double-click area", IDC_AREA_SLIDER, IDC_AREA_EDIT, 45,
          [] { return static_cast<int>(platform::display::double_click_width()); }, Number};
}

inline constexpr unsigned ScreenColour(ui::Color c) {
  return static_cast<unsigned>(ui::RedOf(c)) << 16 | static_cast<unsigned>(ui::GreenOf(c)) << 8 | ui::BlueOf(c);
}
inline constexpr unsigned kBlue = ScreenColour(CDrawArea::kBlue), kGreen = ScreenColour(CDrawArea::kGreen);

}  // namespace double_click
