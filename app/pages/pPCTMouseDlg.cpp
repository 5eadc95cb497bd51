/*
 * Shows and edits a PCT controller's mouse behaviour on top of MousePage: report mode (mouse or
 * digitizer HID), click mode, automatic right click with its delay and pop-up, double-click
 * values, and the panel-to-display mapping. ShowPage reads the values from caplib into values_,
 * and UpdateControls draws the controls from values_ alone. Each handler writes one value, reads
 * it back into values_ and redraws. Digitizer mode disables the mouse settings. Off
 * Vista-and-later workstations the page stays in mouse HID with the HID radios disabled.
 */
#include "pPCTMouseDlg.h"

#include <cstdio>
#include <iterator>

#include "AppState.h"
#include "ClickTimingCaptions.h"
#include "DoubleClickSliders.h"
#include "Libraries.h"
#include "LibraryLock.h"
#include "ResAccess.h"
#include "TestListDlg.h"
#include "pPCTGeneralDlg.h"
#include "platform/os.h"
#include "resource.h"

namespace {

const Caption kCaptions[] = {
    {IDC_HID_MODE_GROUP, L"ADVANCE_PAGE", L"ONPAINT_TITLE_2"},
    {IDC_MOUSE_HID, L"ADVANCE_PAGE", L"IDC_MOUSE_HID"},
    {IDC_DIGITIZER_HID, L"ADVANCE_PAGE", L"IDC_DIGITIZER_HID"},
    {IDC_PCT_MULTIMONITOR_GROUP, L"FUNCTION LIST", L"MULTIMONITOR ITEM"},
    {IDC_CLICK_MODE_GROUP, L"MOUSE_PAGE", L"ONPAINT_TITLE_5", L"Mouse Click Mode settings"},
    {IDC_MOUSE_RADIO, L"MOUSE_PAGE", L"IDC_MOUSE_RADIO", L"MouseEmu"},
    {IDC_CLICK_TOUCH_RADIO, L"MOUSE_PAGE", L"IDC_CLICK_TOUCH_RADIO", L"Click on touch"},
    {IDC_CLICK_RELEASE_RADIO, L"MOUSE_PAGE", L"IDC_CLICK_RELEASE_RADIO", L"Click on release"},
    {IDC_RIGHT_DELAY_RADIO, L"MOUSE_PAGE", L"IDC_RIGHT_DELAY_RADIO", L"Right button prior for the delay"},
};

// The click-mode radios, indexed by click mode.
constexpr int kClickModeRadios[] = {IDC_MOUSE_RADIO, IDC_CLICK_TOUCH_RADIO, IDC_CLICK_RELEASE_RADIO,
                                    IDC_RIGHT_DELAY_RADIO};

// Right-click delay steps run 0..15, each 0.25 s from 0.50 s, so 15 means 4.25 s.
constexpr int kMaxRightTime = 15;
// The controller takes its new report mode only some time after the stored one changed.
constexpr std::uint32_t kHidSwitchPauseMs = 100;

bool PctActive() { return ActiveDevice > 0 && PCTFlag == 1; }

// Vista and later workstations choose the HID mode and keep the Windows pen
// and touch mapping; XP and server editions stay in mouse HID.
bool WindowsMapsTouch() { return GetOSVersionCode() == 2006 && ServerFlag == 0; }

}  // namespace

pPCTMouseDlg::pPCTMouseDlg() : MousePage(IDD_PCT_MOUSE_DLG) {}

std::wstring pPCTMouseDlg::RightTimeText(int step) const {
  wchar_t text[16];
  // Step 3 gives (750 + 500) / 1000 = 1.25, shown as "1.25".
  std::swprintf(text, 16, L"%.2lf", (step * 250 + 500) / 1000.0);
  return text;
}

void pPCTMouseDlg::UpdateGUILanguage() {
  ApplyFontToAll();
  ApplyCaptions(kCaptions);
  ApplyCaptions(kClickTimingCaptions);
}

void pPCTMouseDlg::ShowPage() {
  Item<ui::Slider>(IDC_RIGHT_TIME_SLIDER).SetRange(0, kMaxRightTime);
  double_click::SetRanges(*this);
  // Without an active PCT controller the values keep what was last read, all zero until the first
  // read.
  if (PctActive()) {
    const int i = ActiveDevice - 1;
    values_.DisableRight = pct::GetDisableRight(i);
    values_.ClickMode = pct::GetClickMode(i);
    values_.RightTime = pct::GetRightTime(i);
    values_.RightDownPopUp = pct::GetRightDownPopUp(i);
    if (WindowsMapsTouch()) {
      values_.Digitizer = pct::GetDigitizer(i);
    } else {
      // Here the stored mode is not read; the page shows mouse HID.
      values_.Digitizer = 0;
      EnableItems({IDC_MOUSE_HID, IDC_DIGITIZER_HID}, false);
    }
  }
  UpdateControls();
  ShowRightTime(values_.RightTime);
  GetDlgItem(IDC_RIGHT_TIME_EDIT)->EnableWindow(false);
  // The double-click area it returns sizes the test square.
  const int area = double_click::ShowValues(*this);
  EnableItems({IDC_AREA_EDIT, IDC_SPEED_EDIT}, false);
  PlaceTestSquare(area);
}

void pPCTMouseDlg::UpdateControls() {
  for (int id : kClickModeRadios) Item<ui::Button>(id).SetCheck(0);
  // A click mode above 3 leaves every radio unchecked.
  if (values_.ClickMode < std::size(kClickModeRadios)) Item<ui::Button>(kClickModeRadios[values_.ClickMode]).SetCheck(1);
  GetDlgItem(IDC_MAP_DEVICE)->EnableWindow(true);
  // Everything mouse-related starts disabled and is enabled again only in mouse HID mode.
  EnableMouseSettings(false);
  // Any other value leaves the HID radios as they are, with the mouse settings off.
  if (values_.Digitizer <= 1) {
    Item<ui::Button>(IDC_MOUSE_HID).SetCheck(values_.Digitizer == 0);
    Item<ui::Button>(IDC_DIGITIZER_HID).SetCheck(values_.Digitizer == 1);
    if (values_.Digitizer == 0) EnableMouseSettings(true);
  }
  Item<ui::Button>(IDC_AUTO_RIGHT).SetCheck(values_.DisableRight == 0);
  // The right-click controls are enabled only with automatic right click on in mouse HID; in
  // digitizer mode they keep the disabled state set above.
  if (values_.DisableRight != 0) EnableItems({IDC_RIGHT_DOWN_POPUP, IDC_RIGHT_TIME_SLIDER}, false);
  else if (values_.Digitizer == 0) EnableItems({IDC_RIGHT_DOWN_POPUP, IDC_RIGHT_TIME_SLIDER}, true);
  Item<ui::Button>(IDC_RIGHT_DOWN_POPUP).SetCheck(values_.RightDownPopUp != 0);
}

void pPCTMouseDlg::EnableMouseSettings(bool enable) {
  EnableItems({IDC_MOUSE_RADIO, IDC_CLICK_TOUCH_RADIO, IDC_CLICK_RELEASE_RADIO, IDC_RIGHT_DELAY_RADIO,
               IDC_RIGHT_DOWN_POPUP, IDC_AUTO_RIGHT, IDC_RIGHT_TIME, IDC_RIGHT_TIME_SLIDER, IDC_RIGHT_TIME_EDIT,
               IDC_AREA_EDIT, IDC_AREA_SLIDER, IDC_AREA_STATIC, IDC_SPEED_EDIT, IDC_SPEED_SLIDER, IDC_SPEED_STATIC},
              enable);
}

// The square sits below the right half of the page, sized by the double-click area.
void pPCTMouseDlg::PlaceTestSquare(int area) {
  const ui::Rect page = GetWindowRect();
  // A page 480 by 320 puts the square's corner at 480*15/24 = 300 and 320*13/16 + 15 = 275.
  const int left = page.Width() * 15 / 24, top = page.Height() * 13 / 16 + 15;
  const int side = CDrawArea::SideFor(area);
  square_.MoveWindow({left, top, left + side, top + side});
  square_.ShowWindow(true);
}

void pPCTMouseDlg::OnCommand(int id, int code) {
  if (code != ui::BN_CLICKED) return MousePage::OnCommand(id, code);
  // A radio's place in kClickModeRadios is the click mode it sets.
  for (std::size_t mode = 0; mode < std::size(kClickModeRadios); ++mode)
    if (id == kClickModeRadios[mode]) return OnClickMode(static_cast<int>(mode));
  switch (id) {
    case IDC_AUTO_RIGHT: return OnAutoRight();
    case IDC_RIGHT_DOWN_POPUP: return OnRightDownPopUp();
    case IDC_MOUSE_HID: return OnHidMode(0);
    case IDC_DIGITIZER_HID: return OnHidMode(1);
    case IDC_MAP_DEVICE: return OnMapDevice();
    default: return MousePage::OnCommand(id, code);
  }
}

void pPCTMouseDlg::StoreAndReadBack(int (*set)(int, int), unsigned char (*get)(int), std::uint8_t& value, int wanted) {
  const int i = ActiveDevice - 1;
  set(i, wanted);
  value = get(i);
  UpdateControls();
}

void pPCTMouseDlg::OnClickMode(int mode) {
  if (PctActive() && mode != values_.ClickMode)
    StoreAndReadBack(pct::SetClickMode, pct::GetClickMode, values_.ClickMode, mode);
}

void pPCTMouseDlg::OnAutoRight() {
  if (!PctActive()) return;
  // A checked box means automatic right click, stored as DisableRight 0.
  const std::uint8_t disable = Item<ui::Button>(IDC_AUTO_RIGHT).GetCheck() ? 0 : 1;
  if (disable != values_.DisableRight)
    StoreAndReadBack(pct::SetDisableRight, pct::GetDisableRight, values_.DisableRight, disable);
}

void pPCTMouseDlg::OnRightDownPopUp() {
  // Stored on every click, even when the value is already the one held.
  if (PctActive())
    StoreAndReadBack(pct::SetRightDownPopUp, pct::GetRightDownPopUp, values_.RightDownPopUp,
                     Item<ui::Button>(IDC_RIGHT_DOWN_POPUP).GetCheck() ? 1 : 0);
}

void pPCTMouseDlg::OnRightTimeReleased() {
  auto& slider = Item<ui::Slider>(IDC_RIGHT_TIME_SLIDER);
  // The slider is disabled while its position is stored; the position goes to the controller as
  // one byte.
  slider.EnableWindow(false);
  if (PctActive()) {
    const int i = ActiveDevice - 1;
    pct::SetRightTime(i, static_cast<std::uint8_t>(slider.GetPos()));
    values_.RightTime = pct::GetRightTime(i);
    ShowRightTime(values_.RightTime);
  }
  slider.EnableWindow(true);
}

void pPCTMouseDlg::OnHidMode(std::uint8_t digitizer) {
  if (!PctActive()) return;
  const int i = ActiveDevice - 1;
  // Clicking the mode already held writes nothing, but the stored mode is still read back below.
  if (values_.Digitizer != digitizer) {
    pct::SetDigitizer(i, digitizer);
    platform::os::sleep_ms(kHidSwitchPauseMs);
    // The running controller follows only a mode that was stored, so that it
    // never reports in a mode the page does not show and the next start does not know.
    if (pct::GetDigitizer(i) == digitizer) pct::SendCmdSwitch(i, digitizer == 0 ? 1 : 0);
  }
  values_.Digitizer = pct::GetDigitizer(i);
  UpdateControls();
}

void pPCTMouseDlg::OnMapDevice() {
  if (!PctActive()) return;
  const int i = ActiveDevice - 1;
  // The mode is read afresh, since it decides which mapping program runs.
  values_.Digitizer = pct::GetDigitizer(i);
  // The tablet settings are a Windows program; the suite's mapping program reads the panels' touches.
  using platform::services::Service;
  if (!PlatformHas(values_.Digitizer == 1 ? Service::WindowsPrograms : Service::RawInput)) return;
  ui::Window* main_window = GetParent();
  auto& map_button = *GetDlgItem(IDC_MAP_DEVICE);
  // The main window and this page are hidden and the button disabled before the mapping program
  // starts; all are restored after it returns.
  main_window->ShowWindow(false);
  ShowWindow(false);
  map_button.EnableWindow(false);
  // Digitizer HID panels are mapped by Windows' own tablet settings.
  if (values_.Digitizer == 1) res::RunTabletPCSettings();
  else pct::ExecuteMapDevice();
  // Only Vista-and-later workstations refresh the mapping. In digitizer mode every PCT display
  // number is set again, the returned one becomes PCTScreenNumber, and the resistive numbers are
  // reset with -1. In mouse mode the library's check runs under its lock.
  if (WindowsMapsTouch()) {
    if (values_.Digitizer == 1) {
      PCTScreenNumber = static_cast<std::uint8_t>(pct::SetAllPCTScreenNum(i));
      res::SetAllResScreenNum(-1);
    } else {
      LibCall([] { CheckAllDigimonReg(); });
    }
  }
  // The information page shows the new display and its rotation.
  if (auto* frame = dynamic_cast<CTestListDlg*>(main_window)) frame->pct_general.Invalidate(true);
  map_button.EnableWindow(true);
  main_window->ShowWindow(true);
  ShowWindow(true);
}
