#include "CPasswdDlg.h"

#include "AppState.h"
#include "FactoryPassword.h"
#include "Localization.h"
#include "TestListDlg.h"

void CPasswdDlg::OnPaint(ui::Canvas& canvas) {
  GetDlgItem(IDC_NOTICE_STATIC)->SetWindowText(ReadLangString(L"IDD_PASSWD_DLG", L"IDC_NOTICE_STATIC"));
  ui::Dialog::OnPaint(canvas);
}

void CPasswdDlg::Open() {
  ShowWindow(true);
  GetDlgItem(IDC_PASSWD_EDIT)->SetFocus();
}

// Enter is seen here before the dialog turns it into OK; the key goes on either way.
bool CPasswdDlg::OnKeyDown(int vk) {
  if (vk != ui::VK_RETURN) return false;
  ui::Window* field = GetDlgItem(IDC_PASSWD_EDIT);
  const std::wstring typed = field->GetWindowText();
  field->SetWindowText(L"");
  ShowWindow(false);
  if (MatchesFactoryPassword(typed)) {
    FactoryUnlocked = 1;
    GetParent()->SendMessage(WM_SHOW_FACTORY_PAGE);
  }
  return false;
}
