/*
 * Runs the resistive mouse page. Each handler writes one setting to the active controller through
 * the library, reads it back, and keeps the read value in the page's fields and in ResTouchParams.
 * ShowPage loads the fields, and UpdateReportMode then sets the report radios and calls
 * UpdateHidMode, which may change the report ID and ends in SyncRotation. Report mode, HID mode
 * and rotation are therefore settled in that order. Serial controllers and mouse-HID-only systems
 * show as mouse HID with the HID controls disabled.
 */
#include "MouseDlg.h"

#include <cstdio>

#include "AppState.h"
#include "ClickTimingCaptions.h"
#include "DoubleClickSliders.h"
#include "GeneralDlg.h"
#include "Libraries.h"
#include "LibraryLock.h"
#include "ManualRightClick.h"
#include "ResAccess.h"
#include "ServiceAnswer.h"
#include "resource.h"
#include "ui/app.h"

namespace {

const Caption kCaptions[] = {
    {IDC_HID_MODE_GROUP, L"ADVANCE_PAGE", L"ONPAINT_TITLE_2"},
    {IDC_AUTO_SET_HID, L"ADVANCE_PAGE", L"IDC_AUTO_SET_HID", L"Auto"},
    {IDC_DIGITIZER_HID, L"ADVANCE_PAGE", L"IDC_DIGITIZER_HID"},
    {IDC_MOUSE_HID, L"ADVANCE_PAGE", L"IDC_MOUSE_HID"},
    {IDC_MULTIMONITOR_GROUP, L"FUNCTION LIST", L"MULTIMONITOR ITEM"},
    {IDC_REPORT_MODE_GROUP, L"MOUSE_PAGE", L"ONPAINT_TITLE_1"},
    {IDC_DRAWING_MODE, L"MOUSE_PAGE", L"IDC_DRAWING_MODE"},
    {IDC_BUTTON_MODE, L"MOUSE_PAGE", L"IDC_BUTTON_MODE"},
    {IDC_DISABLE_MODE, L"MOUSE_PAGE", L"IDC_DISABLE_MODE"},
};

// A report mode without a constant here leaves all three report radios unchecked.
constexpr int kDrawingMode = 0, kButtonMode = 1, kDisableMode = 3;
// kNoReport is the page's marker for no controller or PCTFlag 1, set by UpdateHidMode.
constexpr int kNoReport = -1, kMouseHid = 2, kDigitizerHid = 3;
// The slider range covers 0.5 to 5 seconds; RightTimeText shows step 3 as 1.50.
constexpr int kMinRightSteps = 1, kMaxRightSteps = 10;  // half seconds
constexpr std::uint32_t kScanWaitMs = 1000;

constexpr int kReportRadios[] = {IDC_DRAWING_MODE, IDC_BUTTON_MODE, IDC_DISABLE_MODE};
constexpr int kHidRadios[] = {IDC_MOUSE_HID, IDC_DIGITIZER_HID};
constexpr int kRightClickControls[] = {IDC_RIGHT_TIME_SLIDER, IDC_RIGHT_TIME, IDC_AUTO_RIGHT, IDC_MANUAL_RIGHT_BUTTON};
constexpr int kDoubleClickControls[] = {IDC_AREA_EDIT,  IDC_AREA_SLIDER,  IDC_AREA_STATIC,
                                        IDC_SPEED_EDIT, IDC_SPEED_SLIDER, IDC_SPEED_STATIC};

// XP, Server 2003 and the server editions keep every panel in mouse HID.
bool MouseHidOnly() { return GetOSVersionCode() == 2003 || ServerFlag == 1; }
// Vista and later workstations map touch panels in the Windows tablet settings.
bool WindowsMapsTouch() { return GetOSVersionCode() > 2003 && ServerFlag == 0; }

// The active controller's index in reslib.
int Index() { return ActiveDevice - 1; }

}  // namespace

MouseDlg::MouseDlg() : MousePage(IDD_MOUSE_DLG) {}

bool MouseDlg::OnInitDialog() {
  double_click::SetRanges(*this);
  return MousePage::OnInitDialog();
}

std::wstring MouseDlg::RightTimeText(int steps) const {
  wchar_t text[32];
  std::swprintf(text, 32, L"%.2lf", steps * 0.5);
  return text;
}

void MouseDlg::UpdateGUILanguage() {
  ApplyFontToAll();
  ApplyCaptions(kCaptions);
  ApplyCaptions(kClickTimingCaptions);
  GetDlgItem(IDC_MANUAL_RIGHT_BUTTON)->SetWindowText(ManualRightButtonText());
}

void MouseDlg::ShowPage() {
  double_click::SetRanges(*this);
  auto& right_time = Item<ui::Slider>(IDC_RIGHT_TIME_SLIDER);
  right_time.SetRange(kMinRightSteps, kMaxRightSteps);
  right_time.SetTicFreq(1);
  // With no active controller these fields stay zero, so the automatic right-click box ends
  // unchecked; report_id_ keeps its previous value.
  report_mode_ = auto_right_ = right_count_ = right_unit_ = 0;
  if (ActiveDevice >= 1) {
    report_mode_ = ResTouchParams[ReportMode];
    auto_right_ = ResTouchParams[AutoRight];
    right_count_ = ResTouchParams[RightCount];
    report_id_ = ResTouchParams[ReportID];
    right_unit_ = ResTouchParams[RightUnit];
    // RightCount is held in controller units, and dividing by RightUnit gives the slider step: a
    // count of 60 with a unit of 20 is step 3. A zero unit shows step 0 instead of dividing.
    ShowRightTime(right_unit_ > 0 ? right_count_ / right_unit_ : 0);
    UpdateReportMode();
    GetDlgItem(IDC_AUTO_SET_HID)->ShowWindow(true);
    const res::Handle code = res::OpenController(Index());
    // Forced modes are shown, not written to the controller.
    if (MouseHidOnly() || res::IsSerialHandle(code)) {
      CheckOnly(kHidRadios, IDC_MOUSE_HID);
      EnableItems({IDC_MOUSE_HID, IDC_DIGITIZER_HID, IDC_AUTO_SET_HID}, false);
      Item<ui::Button>(IDC_AUTO_SET_HID).SetCheck(1);
      // UpdateHidMode then sees the wanted ID equal to report_id_ and sends nothing to the
      // controller.
      report_id_ = ResTouchParams[ReportID] = kMouseHid;
    } else {
      EnableItems({IDC_MOUSE_HID, IDC_DIGITIZER_HID, IDC_AUTO_SET_HID}, true);
      // The low 16 bits of GetAutoSetHidReg are non-zero when automatic HID is on. Automatic mode
      // fixes the report ID to digitizer and disables the manual radios.
      const bool automatic = (res::GetAutoSetHidReg() & 0xFFFF) != 0;
      EnableGroup(kHidRadios, !automatic);
      Item<ui::Button>(IDC_AUTO_SET_HID).SetCheck(automatic);
      if (automatic) report_id_ = ResTouchParams[ReportID] = kDigitizerHid;
    }
    UpdateHidMode(report_id_);
  }
  // Automatic right click shows as checked only outside button mode.
  Item<ui::Button>(IDC_AUTO_RIGHT).SetCheck(auto_right_ > 0 && report_mode_ != kButtonMode);
  const int area = double_click::ShowValues(*this);
  PlaceTestSquare(area);
  square_.ShowWindow(true);
}

void MouseDlg::UpdateReportMode() {
  // Button and disable modes stop the manual right-click program. UpdateHidMode runs last and
  // settles the report and right-click controls for the HID mode in force.
  EnableGroup(kRightClickControls, false);
  switch (report_mode_) {
    case kDrawingMode:
      CheckOnly(kReportRadios, IDC_DRAWING_MODE);
      EnableGroup(kRightClickControls, true);
      break;
    case kButtonMode:
      StopManualRight();
      CheckOnly(kReportRadios, IDC_BUTTON_MODE);
      break;
    case kDisableMode:
      StopManualRight();
      CheckOnly(kReportRadios, IDC_DISABLE_MODE);
      break;
    default: CheckOnly(kReportRadios, 0);
  }
  UpdateHidMode(report_id_);
}

void MouseDlg::UpdateHidMode(int wanted_report_id) {
  if (PCTFlag == 1 || ActiveDevice < 1) {
    report_id_ = kNoReport;
  } else if (wanted_report_id != report_id_) {
    LibCall([&] { return SetReportIDByIndex(Index(), wanted_report_id); });
    report_id_ = LibCall([] { return GetReportIDByIndex(Index()); });
  }
  ResTouchParams[ReportID] = report_id_;
  // The double-click controls end enabled only in mouse HID.
  EnableGroup(kDoubleClickControls, false);
  switch (report_id_) {
    case kNoReport:
      CheckOnly(kHidRadios, 0);
      EnableGroup(kReportRadios, false);
      EnableGroup(kRightClickControls, false);
      break;
    case kMouseHid:
      // The controller rotates its coordinates like the display it is mapped to.
      wanted_rotation_ = res::GetResScreenRotation(ResTouchParams[ScreenNumber]);
      CheckOnly(kHidRadios, IDC_MOUSE_HID);
      EnableGroup(kReportRadios, true);
      EnableGroup(kRightClickControls, true);
      EnableGroup(kDoubleClickControls, true);
      break;
    case kDigitizerHid:
      // Windows rotates digitizer input itself.
      StopManualRight();
      wanted_rotation_ = 0;
      CheckOnly(kHidRadios, IDC_DIGITIZER_HID);
      EnableGroup(kReportRadios, false);
      EnableGroup(kRightClickControls, false);
      break;
    default: break;
  }
  // With any controller report ID, the controller's rotation is then brought in line with
  // wanted_rotation_.
  if (report_id_ != kNoReport) SyncRotation();
}

void MouseDlg::SyncRotation() {
  // The controller is written only on a difference but is always read back, so wanted_rotation_
  // and ResTouchParams end equal to what it reports.
  if (wanted_rotation_ != ResTouchParams[ControllerRotation])
    LibCall([&] { return SetRotationByIndex(Index(), wanted_rotation_); });
  wanted_rotation_ = ResTouchParams[ControllerRotation] = LibCall([] { return GetRotationByIndex(Index()); });
}

void MouseDlg::StopManualRight() {
  if (manual_right::Stop()) UpdateGUILanguage();
}

// The square keeps its layout position; only its size follows the area.
void MouseDlg::PlaceTestSquare(int area) {
  const ui::Rect r = square_.RectInParent();
  const int side = CDrawArea::SideFor(area);
  square_.MoveWindow({r.left, r.top, r.left + side, r.top + side});
}

void MouseDlg::CheckOnly(std::span<const int> radios, int checked) {
  for (int id : radios) Item<ui::Button>(id).SetCheck(id == checked);
}

void MouseDlg::EnableGroup(std::span<const int> ids, bool enable) {
  for (int id : ids) GetDlgItem(id)->EnableWindow(enable);
}

void MouseDlg::OnCommand(int id, int code) {
  // The suite's refresh command repaints only with an active controller and still reaches the base
  // page.
  if (id == kRefreshCommand) {
    if (ActiveDevice > 0) Invalidate(false);
    return MousePage::OnCommand(id, code);
  }
  if (code != ui::BN_CLICKED) return MousePage::OnCommand(id, code);
  switch (id) {
    case IDC_DRAWING_MODE: return AskReportMode(kDrawingMode);
    case IDC_BUTTON_MODE: return AskReportMode(kButtonMode);
    case IDC_DISABLE_MODE: return OnDisableMode();
    case IDC_AUTO_RIGHT: return OnAutoRight();
    case IDC_MOUSE_HID: return UpdateHidMode(kMouseHid);
    case IDC_DIGITIZER_HID: return UpdateHidMode(kDigitizerHid);
    case IDC_AUTO_SET_HID: return OnAutoHid();
    case IDC_MAP_DEVICE: return OnMapDevice();
    case IDC_MANUAL_RIGHT_BUTTON: return OnManualRight();
    default: return MousePage::OnCommand(id, code);
  }
}

void MouseDlg::AskReportMode(int mode) {
  // Choosing the mode already in force does nothing. The radios are disabled during the library
  // round trip, and the read-back mode is what UpdateReportMode shows.
  if (mode == report_mode_) return;
  EnableGroup(kReportRadios, false);
  if (ActiveDevice > 0) {
    LibCall([&] { return SetReportModeByIndex(Index(), mode); });
    report_mode_ = ResTouchParams[ReportMode] = LibCall([] { return GetReportModeByIndex(Index()); });
  }
  UpdateReportMode();
  EnableGroup(kReportRadios, true);
}

void MouseDlg::OnDisableMode() {
  const int answer = ui::MessageBox(this, L"Warning: You should use mouse to enable.\nYes to disable, No to keep original mode.",
                                    L"Warning!!!", ui::MB_YESNO);
  // On No, UpdateReportMode moves the check back to the mode in force, undoing the radio click.
  if (answer == ui::IDYES) AskReportMode(kDisableMode);
  else UpdateReportMode();
}

void MouseDlg::OnAutoRight() {
  if (ActiveDevice <= 0) return;
  auto_right_ = Item<ui::Button>(IDC_AUTO_RIGHT).GetCheck() ? 1 : 0;
  LibCall([&] { return SetAutoRightByIndex(Index(), auto_right_); });
  auto_right_ = ResTouchParams[AutoRight] = LibCall([] { return GetAutoRightByIndex(Index()); });
}

void MouseDlg::OnRightTimeReleased() {
  auto& slider = Item<ui::Slider>(IDC_RIGHT_TIME_SLIDER);
  slider.EnableWindow(false);
  if (ActiveDevice >= 1) {
    const int i = Index();
    // The step times RightUnit gives the count the controller stores. An unchanged time writes
    // nothing, and the edit shows the read-back count. The slider stays disabled meanwhile.
    const int count = slider.GetPos() * right_unit_;
    right_count_ = LibCall([&] { return GetRightClickCountByIndex(i); });
    if (right_count_ != count) {
      LibCall([&] { return SetRightClickCountByIndex(i, count); });
      right_count_ = ResTouchParams[RightCount] = LibCall([&] { return GetRightClickCountByIndex(i); });
    }
    ShowRightTime(right_unit_ > 0 ? right_count_ / right_unit_ : 0);
  }
  slider.EnableWindow(true);
}

void MouseDlg::OnAutoHid() {
  int automatic = 0;
  // Without a controller the checkbox only reflects the stored setting. With one, the click is
  // stored, AutoSetTouchMode runs, and report mode, report ID and rotation are read back.
  if (ActiveDevice == 0) {
    automatic = res::GetAutoSetHidReg() & 0xFFFF;
  } else {
    const int i = Index();
    res::SetAutoSetHidReg(Item<ui::Button>(IDC_AUTO_SET_HID).GetCheck() ? 1 : 0);
    res::AutoSetTouchMode();
    ResTouchParams[ReportMode] = LibCall([&] { return GetReportModeByIndex(i); });
    // When automatic mode changed the report mode, SetSoundInfoReg runs and the page waits up to
    // kScanWaitMs for the service's answer before showing the new mode.
    if (ResTouchParams[ReportMode] != report_mode_) {
      LibCall([&] { return SetSoundInfoReg(i); });
      AwaitServiceAnswer(res::SendUpdateSoundMsg(), kScanWaitMs);
      report_mode_ = ResTouchParams[ReportMode];
      UpdateReportMode();
    }
    automatic = res::GetAutoSetHidReg() & 0xFFFF;
    report_id_ = ResTouchParams[ReportID] = LibCall([&] { return GetReportIDByIndex(i); });
    wanted_rotation_ = report_id_ == kMouseHid ? res::GetResScreenRotation(ResTouchParams[ScreenNumber]) : 0;
    if (wanted_rotation_ != ResTouchParams[ControllerRotation]) SyncRotation();
  }
  EnableGroup(kHidRadios, !automatic);
  Item<ui::Button>(IDC_AUTO_SET_HID).SetCheck(automatic != 0);
  // In automatic mode the radio follows MouseHidOnly rather than report_id_; report radios are
  // enabled only for mouse HID.
  const bool mouse_hid = automatic ? MouseHidOnly() : report_id_ == kMouseHid;
  CheckOnly(kHidRadios, mouse_hid ? IDC_MOUSE_HID : IDC_DIGITIZER_HID);
  EnableGroup(kReportRadios, mouse_hid);
  Invalidate(true);
}

void MouseDlg::OnMapDevice() {
  if (ActiveDevice == 0) return;
  if (!PlatformHas(platform::services::Service::WindowsPrograms)) return;
  const int i = Index();
  ui::Window* main_window = GetParent();
  main_window->ShowWindow(false);
  ShowWindow(false);
  GetDlgItem(IDC_MAP_DEVICE)->EnableWindow(false);
  if (WindowsMapsTouch() && !res::IsSerialHandle(res::OpenController(i))) {
    // The tablet settings map only digitizer panels.
    const bool switched = report_id_ == kMouseHid;
    // A mouse-HID panel is switched to digitizer only for the tablet settings run and is switched
    // back afterwards.
    if (switched) LibCall([&] { return SetReportIDByIndex(i, kDigitizerHid); });
    res::RunTabletPCSettings();
    ResTouchParams[ScreenNumber] = res::SetAllResScreenNum(i);
    pct::SetAllPCTScreenNum(-1);
    if (switched) LibCall([&] { return SetReportIDByIndex(i, kMouseHid); });
  } else {
    res::ExecuteMapDeviceRes();
    ResTouchParams[ScreenNumber] = LibCall([&] { return GetScreenNumberByIndex(i); });
  }
  // Only mouse HID takes the mapped display's rotation. The stored rotation is set without writing
  // the controller, and each GeneralDlg child of the main window reshows its values.
  if (report_id_ == kMouseHid) wanted_rotation_ = res::GetResScreenRotation(ResTouchParams[ScreenNumber]);
  ResTouchParams[ControllerRotation] = wanted_rotation_;
  GetDlgItem(IDC_MAP_DEVICE)->EnableWindow(true);
  for (ui::Window* sibling : main_window->Children())
    if (auto* information = dynamic_cast<GeneralDlg*>(sibling)) information->ShowPage();
  main_window->ShowWindow(true);
  main_window->Invalidate(true);
  ShowWindow(true);
}

void MouseDlg::OnManualRight() {
  const bool running = manual_right::Running();
  // Stopping works on any platform, but starting needs WindowsPrograms. The caption is refreshed
  // through UpdateGUILanguage after a start or a successful stop.
  if (!running && !PlatformHas(platform::services::Service::WindowsPrograms)) return;
  GetDlgItem(IDC_MANUAL_RIGHT_BUTTON)->EnableWindow(false);
  if (running) {
    StopManualRight();
  } else {
    manual_right::Start();
    UpdateGUILanguage();
  }
  GetDlgItem(IDC_MANUAL_RIGHT_BUTTON)->EnableWindow(true);
}
