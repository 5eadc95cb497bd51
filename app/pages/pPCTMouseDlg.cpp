#include "pPCTMouseDlg.h"

#include "ClickTimingCaptions.h"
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
}  // namespace

pPCTMouseDlg::pPCTMouseDlg() : SettingsPage(IDD_PCT_MOUSE_DLG) {}

void pPCTMouseDlg::UpdateGUILanguage() {
  ApplyFontToAll();
  ApplyCaptions(kCaptions);
  ApplyCaptions(kClickTimingCaptions);
}
