/*
 * Fills the information page from the active controller: firmware text, sensor type, display
 * badge, rotation and interface, each captioned in the current language. It also starts the
 * 9-point calibration or the drawing test for that controller. When no controller is active or
 * PCTFlag is 1, the device queries are skipped. The firmware text then stays empty, display and
 * rotation stay -1, the handle stays 0, and the calibration button is disabled.
 */
#include "GeneralDlg.h"

#include "AppState.h"
#include "LibraryLock.h"
#include "Libraries.h"
#include "Localization.h"
#include "ResAccess.h"
#include "resource.h"

namespace {

constexpr int kDigitizerReport = 3;
constexpr std::size_t kTextLength = 59;  // texts are formatted into 60 characters

const Caption kCaptions[] = {
    {IDC_INFORMATION_GROUP, L"GENERAL_PAGE", L"ONPAINT_TITLE_1"},
    {IDC_9POINTS_BUTTON, L"ADVANCE_PAGE", L"IDC_9POINTS_BUTTON"},
    {IDC_FREE_DRAW, L"GENERAL_PAGE", L"IDC_FREE_DRAW"},
    {IDC_DISPLAY_STATIC, L"GENERAL_PAGE", L"IDC_DISPLAY_STATIC"},
};

std::wstring SensorLabel() { return ReadLangString(L"GENERAL_PAGE", L"IDC_SENSOR_TYPE_STATIC", L"Sensor Type"); }

// Sensor type codes 81 and 83 show as 5-wire and 84 through 86 as 4-wire; any other code shows as
// none.
const wchar_t* SensorName(int type) {
  if (type == 81 || type == 83) return L": 5-Wire";
  if (type >= 84 && type <= 86) return L": 4-Wire";
  return L": None";
}

int RunDrawingTest(const char* command_line) { return res::ExecuteApplication(command_line, false); }

// A handle that is neither serial nor USB leaves only the colon after the interface label.
const wchar_t* InterfaceSuffix(res::Handle code) {
  if (res::IsSerialHandle(code)) return L": RS-232C";
  if (res::IsUsbHandle(code)) return L": USB";
  return L":";
}

}  // namespace

GeneralDlg::GeneralDlg() : SettingsPage(IDD_GENERAL_DLG) {}

bool GeneralDlg::OnInitDialog() {
  LoadLogo(IDC_LOGO);
  UpdateGUILanguage();
  return true;
}

void GeneralDlg::UpdateGUILanguage() {
  ApplyCaptions(kCaptions);
  GetDlgItem(IDC_UTILITY_STATIC)->SetWindowText(UtilityVersionText(ReadLangString(L"GENERAL_PAGE", L"IDC_UTILITY_STATIC")));
  GetDlgItem(IDC_SENSOR_TYPE_STATIC)->SetWindowText(SensorLabel() + L":");
  ApplyFontToAll();
}

void GeneralDlg::ShowPage() {
  int display = -1, rotation = -1;
  res::Handle code = 0;
  wchar_t firmware[16] = {};
  if (ActiveDevice == 0 || PCTFlag == 1) {
    GetDlgItem(IDC_9POINTS_BUTTON)->EnableWindow(false);
  } else {
    // ActiveDevice counts from 1, while the library indexes controllers from 0.
    const int i = ActiveDevice - 1;
    LibCall([&] { return GetResFirmwareVersionW(i, firmware); });
    code = res::OpenController(i);
    if (code != res::kInvalidHandle)
      GetDlgItem(IDC_SENSOR_TYPE_STATIC)->SetWindowText(SensorLabel() + SensorName(res::GetAutoSensorType(code)));
    display = ResTouchParams[ScreenNumber];
    // In digitizer report mode the rotation is taken from the mapped display. Otherwise it comes
    // from the controller's own rotation parameter.
    rotation = ResTouchParams[ReportID] == kDigitizerReport ? res::GetResScreenRotation(display)
                                                            : ResTouchParams[ControllerRotation];
    GetDlgItem(IDC_9POINTS_BUTTON)->EnableWindow(true);
  }
  GetDlgItem(IDC_FIRMWARE_STATIC)
      ->SetWindowText((ReadLangString(L"GENERAL_PAGE", L"IDC_FIRMWARE_STATIC") + L": " + firmware).substr(0, kTextLength));
  ShowDisplayBadge(IDC_DISPLAY_BADGE, display);
  GetDlgItem(IDC_ROTATION_STATIC)
      ->SetWindowText(ReadLangString(L"GENERAL_PAGE", L"IDC_ROTATION_STATIC", L"Display Roration") +
                      RotationSuffix(rotation));
  GetDlgItem(IDC_INTERFACE_STATIC)
      ->SetWindowText(ReadLangString(L"GENERAL_PAGE", L"IDC_INTERFACE_STATIC") + InterfaceSuffix(code));
}

void GeneralDlg::OnCommand(int id, int code) {
  if (code == ui::BN_CLICKED && id == IDC_9POINTS_BUTTON)
    return RunForController(id, "calibwiz.exe -D%d -9", res::ExecuteCalibration);
  if (code == ui::BN_CLICKED && id == IDC_FREE_DRAW) return RunForController(id, "sketchprobe.exe -D%d", RunDrawingTest);
  // Other commands, and other notifications from these two buttons, fall through to the base page.
  SettingsPage::OnCommand(id, code);
}
