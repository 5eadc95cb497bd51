// The user picked another language: new file and font, the main window's
// texts re-read, every page re-labelled, the information page shown again.
#include "AppState.h"
#include "Localization.h"
#include "TestListDlg.h"
#include "resource.h"

namespace {
std::wstring RowText(const wchar_t* key) { return ReadLangString(L"FUNCTION LIST", key); }
}  // namespace

void CTestListDlg::OnLanguageChange() {
  if (!ChangeLanguage(Item<ui::ComboBox>(IDC_LANGUAGE_COMBO).GetCurSel())) return;
  auto& list = FunctionList();
  // Rows that do not exist are left alone.
  auto set_row = [&list](int row, const std::wstring& text) {
    if (row < list.GetItemCount()) list.SetItemText(row, 0, text);
  };
  set_row(0, RowText(L"INFORMATION ITEM"));
  set_row(1, RowText(L"MOUSE ITEM"));
  set_row(2, RowText(L"SOUND ITEM"));
  if (!PCTFlag) {
    if (MultiMonitorRow) set_row(3, RowText(L"MULTIMONITOR ITEM"));
    set_row(3 + MultiMonitorRow, RowText(L"ADVANCE ITEM"));
    if (EdgeRow) set_row(4 + MultiMonitorRow, ReadLangString(L"COMPESATION_PAGE", L"IDC_COMPESATION_STATIC"));
    if (FactoryRowShown) set_row(FactoryRow(), RowText(L"FACTORY ITEM"));
  }
  StoreTitle();
  UpdateGUILanguage();
  for (auto it = pm_devices.rbegin(); it != pm_devices.rend(); ++it) (*it)->SetFont(AppFont, true);
  for (SettingsPage* page : Pages()) page->ShowWindow(false);
  ShowAndFocus(PCTFlag ? static_cast<SettingsPage&>(pct_general) : general, false);
  // The multi-monitor page re-labels itself on every paint.
  for (SettingsPage* page : Pages())
    if (page != &monitor) page->UpdateGUILanguage();
  SelectFirstRow();
  list.SetColumnWidth(0, ui::ListView::kAutoSize);
  Invalidate(true);
}
