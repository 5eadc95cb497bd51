/*
 * Fills the PCT information page from caplib for the active controller: firmware text, the two XML
 * ids in hex, the display number with its badge, and that display's rotation. Without an active
 * PCT controller it shows an empty firmware text, ids 0000 and display 255. ShowPage also sets the
 * shared PCTFirmwareText and PCTScreenNumber. The page's buttons start the drawing test, with the
 * windows hidden, or a device search.
 */
#include "pPCTGeneralDlg.h"

#include "AppState.h"
#include "LibraryLock.h"
#include "Libraries.h"
#include "Localization.h"
#include "ResAccess.h"
#include "resource.h"

std::uint8_t PCTScreenNumber = 255;

namespace {

constexpr int kNoDisplay = 255;
constexpr std::size_t kFirmwareChars = 14;  // the shared firmware text holds 14 characters
constexpr int kVistaOrLater = 2006;
constexpr std::size_t kTextLength = 59;  // texts are formatted into 60 characters

const Caption kCaptions[] = {
    {IDC_FIND_RS232, L"ADVANCE_PAGE", L"IDC_FIND_RS232"},
    {IDC_INFORMATION_GROUP, L"GENERAL_PAGE", L"ONPAINT_TITLE_1"},
    {IDC_FREE_DRAW, L"GENERAL_PAGE", L"IDC_FREE_DRAW"},
    {IDC_DISPLAY_STATIC, L"GENERAL_PAGE", L"IDC_DISPLAY_STATIC"},
};

// Keeps only the low 16 bits as four upper-case hex digits: 0x1A2B3 gives "A2B3".
std::wstring Hex4(unsigned value) {
  wchar_t text[8];
  std::swprintf(text, 8, L"%04X", value & 0xFFFF);
  return text;
}

}  // namespace

pPCTGeneralDlg::pPCTGeneralDlg() : SettingsPage(IDD_PCT_GENERAL_DLG) {}

bool pPCTGeneralDlg::OnInitDialog() {
  LoadLogo(IDC_LOGO);
  return SettingsPage::OnInitDialog();
}

void pPCTGeneralDlg::UpdateGUILanguage() {
  ApplyCaptions(kCaptions);
  GetDlgItem(IDC_UTILITY_STATIC)->SetWindowText(UtilityVersionText(ReadLangString(L"GENERAL_PAGE", L"IDC_UTILITY_STATIC")));
  ApplyFont({IDC_UTILITY_STATIC, IDC_FIRMWARE_STATIC, IDC_DISPLAY_STATIC, IDC_XMLID1_STATIC, IDC_XMLID2_STATIC,
             IDC_FREE_DRAW, IDC_FIND_RS232, IDC_INFORMATION_GROUP, IDC_ROTATION_STATIC});
}

void pPCTGeneralDlg::ShowPage() {
  unsigned xml1 = 0, xml2 = 0;
  int display = kNoDisplay;
  // Cleared first, so that a page without a PCT controller shows only the label.
  PCTFirmwareText.clear();
  if (ActiveDevice > 0 && PCTFlag == 1) {
    const int i = ActiveDevice - 1;
    // Called ahead of the two XML id getters; its result is not used here.
    pct::GetCurrXMLID(i);
    wchar_t firmware[kFirmwareTextLength] = {};
    // The firmware text is read under the library lock into a zeroed buffer, then cut to its 14
    // shared characters.
    LibCall([&] { return GetPCTFirmwareText(i, firmware); });
    PCTFirmwareText = std::wstring(firmware).substr(0, kFirmwareChars);
    display = pct::GetPCTScreenNumber(i);
    xml1 = pct::GetXMLID1(i);
    xml2 = pct::GetXMLID2(i);
  }
  PCTScreenNumber = static_cast<std::uint8_t>(display);
  auto& firmware = *GetDlgItem(IDC_FIRMWARE_STATIC);
  firmware.SetWindowText(
      (ReadLangString(L"GENERAL_PAGE", L"IDC_FIRMWARE_STATIC") + L": " + PCTFirmwareText).substr(0, kTextLength));
  firmware.ShowWindow(true);
  ShowDisplayBadge(IDC_DISPLAY_BADGE, display);
  GetDlgItem(IDC_XMLID1_STATIC)->SetWindowText(L"XML ID1: " + Hex4(xml1));
  GetDlgItem(IDC_XMLID2_STATIC)->SetWindowText(L"XML ID2: " + Hex4(xml2));
  // Only display numbers up to 8 have a rotation; 255 (no display) passes -1 to RotationSuffix.
  const int rotation = display <= 8 ? pct::GetPCTScreenRotation(display) : -1;
  GetDlgItem(IDC_ROTATION_STATIC)
      ->SetWindowText(ReadLangString(L"GENERAL_PAGE", L"IDC_ROTATION_STATIC", L"Display Roration") +
                      RotationSuffix(rotation));
}

void pPCTGeneralDlg::OnCommand(int id, int code) {
  if (code == ui::BN_CLICKED && id == IDC_FREE_DRAW) return RunDrawingTest();
  if (code == ui::BN_CLICKED && id == IDC_FIND_RS232) return SearchDevices(SearchOrigin::PctPage);
  SettingsPage::OnCommand(id, code);
}

void pPCTGeneralDlg::RunDrawingTest() {
  if (ActiveDevice == 0 || PCTFlag == 0) return;
  if (!PlatformHas(platform::services::Service::WindowsPrograms)) return;
  auto& button = *GetDlgItem(IDC_FREE_DRAW);
  // The button stays disabled for the whole test and is enabled again when RunWithWindowsHidden
  // returns.
  button.EnableWindow(false);
  RunWithWindowsHidden([i = ActiveDevice - 1] {
    // Workstation editions of Vista and later draw with several fingers.
    if (GetOSVersionCode() == kVistaOrLater && ServerFlag == 0)
      pct::ExecuteMultiFreeDraw(i);
    else
      pct::ExecuteFreeDraw(i);
  });
  button.EnableWindow(true);
}
