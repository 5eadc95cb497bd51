/*
 * Binds the double-click sliders to the system settings through reslib. SetRanges fixes 20..60
 * pixels and 200..1000 ms. ShowValues copies the values in force onto the sliders and edits.
 * OnNotify mirrors the thumb in the edit while dragging and applies the value on release.
 */
#include "DoubleClickSliders.h"

#include <string>

#include "Libraries.h"
#include "resource.h"

namespace double_click {
namespace {

constexpr int kMinSpeed = 200, kMaxSpeed = 1000;  // milliseconds
constexpr int kMinArea = 20, kMaxArea = 60;       // pixels

void ShowOnEdit(ui::Dialog& page, int edit, int value) { page.GetDlgItem(edit)->SetWindowText(std::to_wstring(value)); }

}  // namespace

void SetRanges(ui::Dialog& page) {
  page.Item<ui::Slider>(IDC_AREA_SLIDER).SetRange(kMinArea, kMaxArea);
  page.Item<ui::Slider>(IDC_SPEED_SLIDER).SetRange(kMinSpeed, kMaxSpeed);
}

int ShowValues(ui::Dialog& page) {
  const int area = res::GetDoubleClickArea();
  auto& area_slider = page.Item<ui::Slider>(IDC_AREA_SLIDER);
  area_slider.SetPos(area);
  ShowOnEdit(page, IDC_AREA_EDIT, area);
  const int speed = res::GetDoubleClickSpeed();
  page.Item<ui::Slider>(IDC_SPEED_SLIDER).SetPos(speed);
  ShowOnEdit(page, IDC_SPEED_EDIT, speed);
  // The system's own area (4 pixels by default) lies below the slider's range;
  // the square follows the area the slider shows, never smaller than its minimum.
  return area_slider.GetPos();
}

// Only the two slider ids are claimed; any other id returns Other so the page handles it.
SliderNote OnNotify(ui::Dialog& page, int id, int code) {
  if (id != IDC_SPEED_SLIDER && id != IDC_AREA_SLIDER) return SliderNote::Other;
  const bool speed = id == IDC_SPEED_SLIDER;
  const int position = page.Item<ui::Slider>(id).GetPos();
  if (code == ui::NM_CUSTOMDRAW) {
    ShowOnEdit(page, speed ? IDC_SPEED_EDIT : IDC_AREA_EDIT, position);
    return SliderNote::Handled;
  }
  // Notifications other than drawing and release are swallowed as Handled.
  if (code != ui::NM_RELEASEDCAPTURE) return SliderNote::Handled;
  if (speed) res::SetDoubleClickSpeed(position);
  else res::SetDoubleClickArea(position);
  ShowOnEdit(page, speed ? IDC_SPEED_EDIT : IDC_AREA_EDIT, position);
  // Only an applied area change asks the page to resize its test square.
  return speed ? SliderNote::Handled : SliderNote::AreaApplied;
}

}  // namespace double_click
