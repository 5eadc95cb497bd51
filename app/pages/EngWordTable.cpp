// The factory page's word table: reading and writing all words through the
// transfer dialog, changing one word through the value dialog, and the
// calibration drawing of the words.
#include <cstdio>
#include <string>

#include "AppState.h"
#include "CProgressDlg.h"
#include "EngDlg.h"
#include "Localization.h"
#include "ResAccess.h"
#include "TestListDlg.h"
#include "TouchWords.h"
#include "resource.h"

namespace {
constexpr std::size_t kAddressChars = 8;
constexpr const wchar_t* kNothingToUse = L"Please read in data.";
}  // namespace

void EngDlg::OnReadAll() {
  if (ListMode != kNothingRead) KeepPreviousWords();
  if (CProgressDlg* transfer = TransferDialogOf(*this)) transfer->StartTransfer(kReadAllWords);
  EnableWordButtons(false);
}

// Words that were never read or loaded are not the controller's: writing
// them would wipe its calibration.
void EngDlg::OnWriteAll() {
  if (ListMode == kNothingRead) {
    MessageBox(kNothingToUse);
    return;
  }
  if (CProgressDlg* transfer = TransferDialogOf(*this)) transfer->StartTransfer(kWriteAllWords);
  EnableWordButtons(false);
}

// The previous words stay as they were when the transfer began, so the list
// marks the words the transfer changed. After the first read there is
// nothing earlier to compare with.
ui::LResult EngDlg::OnUpdateEEPRList() {
  EnableWordButtons(true);
  if (ListMode == kNothingRead) return 1;
  if (ListMode == kWordsRead) PreviousWords = CurrentWords;
  ShowWords(1, CurrentWords);
  ListMode = kComparing;
  return 1;
}

void EngDlg::OnChangeValue() {
  const int row = word_list_.GetSelectionMark();
  if (row < 0) {
    MessageBox(L"Please select a item to change.");
    return;
  }
  edited_address_ = DecimalValue(word_list_.GetItemText(row, 0).substr(0, kAddressChars));
  CTestListDlg* main = MainWindow();
  if (!main) return;
  wchar_t address[4];
  std::swprintf(address, std::size(address), L"%02d", edited_address_);
  main->edit_value.GetDlgItem(IDC_VALUE_STATIC)->SetWindowText(ReadLangString(L"IDD_VALUEDLG", L"IDC_VALUE_STATIC") + address);
  main->edit_value.GetDlgItem(IDC_VALUE_EDIT)->SetWindowText(word_list_.GetItemText(row, 1));
  main->edit_value.ShowWindow(true);
  EnableWordButtons(false);
}

// The value goes to the word the dialog was opened for, whatever row is
// selected by now.
ui::LResult EngDlg::OnEditValue(int value) {
  const int address = edited_address_;
  edited_address_ = -1;
  if (address >= 0 && address < kTouchWordCount && WriteWord(address, value)) {
    const int v = ReadWord(address);
    if (address == kSensitivityWord) CachedSensitivity = v;
    if (address == kSensorTypeWord) CachedSensorType = v;
    CurrentWords[address] = v;
    word_list_.SetItemText(address, 1, std::to_wstring(v));
  }
  EnableWordButtons(true);
  return 1;
}

void EngDlg::OnDrawCalibData() {
  if (ListMode == kNothingRead) {
    MessageBox(kNothingToUse);
    return;
  }
  if (CTestListDlg* main = MainWindow()) {
    main->draw.Invalidate(true);
    main->draw.ShowWindow(true);
  }
}
