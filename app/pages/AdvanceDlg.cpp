#include "AdvanceDlg.h"

#include "AppState.h"
#include "resource.h"

namespace {
const Caption kCaptions[] = {
    {IDC_LINEARIZATION_GROUP, L"ADVANCE_PAGE", L"ONPAINT_TITLE_1"},
    {IDC_4PNTS_BUTTON, L"GENERAL_PAGE", L"IDC_4PNTS_BUTTON"},
    {IDC_25POINTS_BUTTON, L"ADVANCE_PAGE", L"IDC_25POINTS_BUTTON"},
    {IDC_SYSTEM_TOOL_GROUP, L"ADVANCE_PAGE", L"ONPAINT_TITLE_3"},
    {IDC_FIND_RS232, L"ADVANCE_PAGE", L"IDC_FIND_RS232"},
    {IDC_SYSTEM_TOOL, L"ADVANCE_PAGE", L"IDC_SYSTEM_TOOL"},
    {IDC_TOUCH_TOOL, L"ADVANCE_PAGE", L"IDC_TOUCH_TOOL"},
    {IDC_TOUCH_WTOOL, L"ADVANCE_PAGE", L"IDC_TOUCH_WTOOL"},
    {IDC_ROTATION_GROUP, L"MOUSE_PAGE", L"ONPAINT_TITLE_4"},
};
}  // namespace

AdvanceDlg::AdvanceDlg() : SettingsPage(IDD_ADVANCE_DLG) {}

void AdvanceDlg::UpdateGUILanguage() {
  ApplyFontToAll();
  ApplyCaptions(kCaptions);
  GetDlgItem(IDC_MANUAL_RIGHT_BUTTON)->SetWindowText(ManualRightButtonText());
  ShowItems({IDC_4PNTS_BUTTON, IDC_25POINTS_BUTTON, IDC_FIND_RS232, IDC_SYSTEM_TOOL, IDC_TOUCH_TOOL, IDC_TOUCH_WTOOL},
            true);
}

void AdvanceDlg::ShowPage() {
  GetDlgItem(IDC_SYSTEM_TOOL)->EnableWindow(true);
  EnableItems({IDC_4PNTS_BUTTON, IDC_25POINTS_BUTTON, IDC_TOUCH_TOOL, IDC_TOUCH_WTOOL}, ActiveDevice > 0);
}
