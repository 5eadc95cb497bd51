#include "MouseDlg.h"

#include "ClickTimingCaptions.h"
#include "resource.h"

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
}  // namespace

MouseDlg::MouseDlg() : SettingsPage(IDD_MOUSE_DLG) {}

void MouseDlg::UpdateGUILanguage() {
  ApplyFontToAll();
  ApplyCaptions(kCaptions);
  ApplyCaptions(kClickTimingCaptions);
  GetDlgItem(IDC_MANUAL_RIGHT_BUTTON)->SetWindowText(ManualRightButtonText());
}
