#include "MonitorDlg.h"

#include "Localization.h"
#include "resource.h"

MonitorDlg::MonitorDlg() : SettingsPage(IDD_MONITOR_DLG) {}

// The custom resolution group has no behaviour and stays hidden.
bool MonitorDlg::OnInitDialog() {
  ShowItems({IDC_CUSTOM_RESOLUTION_GROUP, IDC_CUSTOM_RANGE, IDC_CUSTOM_LEFT_STATIC, IDC_CUSTOM_RIGHT_STATIC,
             IDC_CUSTOM_TOP_STATIC, IDC_CUSTOM_BOTTOM_STATIC, IDC_CUSTOM_LEFT_EDIT, IDC_CUSTOM_RIGHT_EDIT,
             IDC_CUSTOM_TOP_EDIT, IDC_CUSTOM_BOTTOM_EDIT, IDC_CUSTOM_SETUP, IDC_DRAG_SETTING},
            false);
  return true;
}

void MonitorDlg::ShowPage() {
  auto& group = *GetDlgItem(IDC_DISPLAYS_GROUP);
  group.SetFont(AppFont, true);
  group.SetWindowText(ReadLangString(L"MULTIMONITOR_PAGE", L"ONPAINT_TITLE_1"));
}
