/*
 * OK sends the first 16 characters of the edit, read as a decimal number, to the parent as an
 * unsigned parameter; Cancel runs the opener's handler; both hide the dialog.
 */
#include "CEditValue.h"

#include "Localization.h"
#include "TestListDlg.h"

namespace {
constexpr std::size_t kMaxValueChars = 16;
}  // namespace

void CEditValue::OnOK() {
  const std::wstring text = GetDlgItem(IDC_VALUE_EDIT)->GetWindowText().substr(0, kMaxValueChars);
  const int value = DecimalValue(text);
  GetParent()->SendMessage(WM_EEPROM_VALUE_ENTERED, static_cast<ui::WParam>(static_cast<unsigned>(value)));
  ShowWindow(false);
}

void CEditValue::OnCancel() {
  ShowWindow(false);
  if (on_cancel_) on_cancel_();
}
