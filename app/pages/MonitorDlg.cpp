/*
 * Draws the desktop as a map of owner-drawn buttons, one per entry of Displays, and runs the
 * screen-mapping program for the clicked one. fUpdate drives the work. While it is non-zero, each
 * paint or ShowPage sends the layout to the drivers. UpdateDisplays rebuilds the buttons only when
 * it is exactly 1 and then clears it to 0. WM_UPDATE_MONITOR sets it from the low byte of its
 * wparam, and a display change sets it to 1.
 */
#include "MonitorDlg.h"

#include <cstdlib>
#include <string>

#include "AppState.h"
#include "DisplayTable.h"
#include "Libraries.h"
#include "Localization.h"
#include "ScreenToDriver.h"
#include "resource.h"

MonitorDlg::MonitorDlg() : SettingsPage(IDD_MONITOR_DLG) {}

// The custom resolution group has no behaviour and stays hidden.
bool MonitorDlg::OnInitDialog() {
  fUpdate = 1;
  ShowItems({IDC_CUSTOM_RESOLUTION_GROUP, IDC_CUSTOM_SETUP, IDC_DRAG_SETTING, IDC_CUSTOM_RANGE, IDC_CUSTOM_LEFT_STATIC,
             IDC_CUSTOM_BOTTOM_STATIC, IDC_CUSTOM_RIGHT_STATIC, IDC_CUSTOM_TOP_STATIC, IDC_CUSTOM_LEFT_EDIT,
             IDC_CUSTOM_TOP_EDIT, IDC_CUSTOM_RIGHT_EDIT, IDC_CUSTOM_BOTTOM_EDIT},
            false);
  SplitDisplay = SplitType = SplitNumber = 0;
  EnumerateDisplays();
  ReadSplitSettings();
  // The map stays inside the "Displays" frame, below its caption.
  const ui::Rect group = GetDlgItem(IDC_DISPLAYS_GROUP)->RectInParent();
  area_ = {group.left + 15, group.top + 15, group.right - 20, group.bottom - 40};
  return true;
}

void MonitorDlg::OnPaint(ui::Canvas&) {
  if (fUpdate != 0) ShowPage();
}

void MonitorDlg::ShowPage() {
  if (fUpdate != 0) {
    UpdateDisplays();
    ScreenToDriver(Displays);
  }
  auto& group = *GetDlgItem(IDC_DISPLAYS_GROUP);
  group.SetFont(AppFont, true);
  group.SetWindowText(ReadLangString(L"MULTIMONITOR_PAGE", L"ONPAINT_TITLE_1"));
}

void MonitorDlg::OnDisplayChange() {
  fUpdate = 1;
  ShowPage();
  SettingsPage::OnDisplayChange();
}

ui::LResult MonitorDlg::OnUserMessage(unsigned msg, ui::WParam wparam, ui::LParam lparam) {
  if (msg != WM_UPDATE_MONITOR) return SettingsPage::OnUserMessage(msg, wparam, lparam);
  // Only the low byte is kept. A value other than 0 or 1 makes each ShowPage send the layout again
  // without rebuilding the map, since it is never cleared.
  fUpdate = static_cast<std::uint8_t>(wparam & 0xFF);
  return 0;
}

void MonitorDlg::OnCommand(int id, int code) {
  // Button ids run consecutively from IDC_DISPLAY_BUTTON_FIRST, so display numbers start at 1; the
  // third button passes 3.
  if (id >= IDC_DISPLAY_BUTTON_FIRST && id <= IDC_DISPLAY_BUTTON_LAST) RunScreenMapping(id - IDC_DISPLAY_BUTTON_FIRST + 1);
  SettingsPage::OnCommand(id, code);
}

// The map keeps the desktop's proportions in a drawing area taken as 4 : 3.
void MonitorDlg::UpdateDisplays() {
  if (fUpdate != 1) return;
  EnumerateDisplays();
  ApplySplit();
  DestroyDisplayButtons();
  const std::int32_t w = std::abs(DisplayBounds.right - DisplayBounds.left);
  const std::int32_t h = std::abs(DisplayBounds.bottom - DisplayBounds.top);
  const ui::Rect& d = area_;
  const bool landscape = w >= h;
  // The longer desktop side s spans the whole area, and the other axis is scaled as if the area
  // were 4:3. Example: a 3840x1080 desktop in a 400x300 area gives s=3840, sx=400 and sy=400. A
  // display at x 1920..3840 then runs from d.left+202 to d.left+398 and is 1080*400/3840=112 high
  // before the insets.
  const std::int32_t s = landscape ? w : h;
  const std::int32_t sx = landscape ? d.Width() : d.Width() * 3 / 4;
  const std::int32_t sy = landscape ? d.Height() * 4 / 3 : d.Height();
  // The s > 0 test skips the loop for an empty desktop, so nothing divides by zero. Each button is
  // inset by 2 pixels on every side.
  for (int i = 0; s > 0 && i < Displays.count; ++i) {
    const platform::display::Rect& r = Displays.rect[i];
    const ui::Rect place{d.left + (r.left - DisplayBounds.left) * sx / s + 2,
                         d.top + (r.top - DisplayBounds.top) * sy / s + 2,
                         d.left + (r.right - DisplayBounds.left) * sx / s - 2,
                         d.top + (r.bottom - DisplayBounds.top) * sy / s - 2};
    auto button = std::make_unique<CDisplayButton>();
    button->Create(this, IDC_DISPLAY_BUTTON_FIRST + i, Displays.label[i],
                   ui::style::WS_CHILD | ui::style::WS_VISIBLE | ui::style::BS_OWNERDRAW, place);
    buttons_.push_back(std::move(button));
  }
  fUpdate = 0;
}

void MonitorDlg::DestroyDisplayButtons() {
  while (!buttons_.empty()) {
    buttons_.back()->DestroyWindow();
    buttons_.pop_back();
  }
}

// The mapping program for display n ("resscreenmap.exe  -n"); the monitor
// enumerates all controllers again once it has ended.
void MonitorDlg::RunScreenMapping(int display) {
  if (!PlatformHas(platform::services::Service::WindowsPrograms)) return;
  const std::string command = "resscreenmap.exe  -" + std::to_string(display);
  RunWithWindowsHidden([&] { res::ExecuteApplication(command.c_str(), 0); });
  GetParent()->Invalidate(true);
  ReenumRequest = 1;
}
