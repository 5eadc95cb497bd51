#include "CProgressDlg.h"

#include "AppState.h"
#include "LibraryLock.h"
#include "Libraries.h"
#include "Localization.h"
#include "ResAccess.h"
#include "TestListDlg.h"
#include "TouchInfoFile.h"

namespace {

constexpr int kLastWord = kTouchWordCount - 1;
// The bar is full from word 73 on.
constexpr int kBarEnd = 73;
constexpr int kTransferReportMode = 3;

bool IsReading(TransferTimer timer) { return timer == kDownloadToFile || timer == kReadAllWords; }

std::wstring ProgressText(const wchar_t* key) { return ReadLangString(L"IDD_PROGRESS_DLG", key); }

int ReadWord(int i, int address) {
  return LibCall([&] { return ReadEepromWord(i, address); });
}

bool WriteWord(int i, int address, int value) {
  return LibCall([&] { return WriteEepromWord(i, address, value); }) != 0;
}

constexpr int kWordNotRead = -1;

}  // namespace

bool CProgressDlg::OnInitDialog() {
  Item<ui::ProgressBar>(IDC_PROGRESS).SetRange(0, kBarEnd);
  return true;
}

void CProgressDlg::StartTransfer(TransferTimer timer) {
  GetDlgItem(IDC_LOAD_STATIC)->SetWindowText(ProgressText(IsReading(timer) ? L"IDC_LOAD_STATICL" : L"IDC_LOAD_STATICW"));
  Item<ui::ProgressBar>(IDC_PROGRESS).SetPos(0);
  counter_ = 0;
  // Words a transfer does not reach read as failed, never as another transfer's.
  read_values_.fill(kWordNotRead);
  report_mode_saved_ = false;
  missed_ = false;
  ShowWindow(true);
  SetTimer(timer, kTransferTickMs);
}

void CProgressDlg::OnTimer(int id) {
  if (id != kDownloadToFile && id != kReadAllWords && id != kWriteFileToController && id != kWriteAllWords)
    return ui::Dialog::OnTimer(id);
  const auto timer = static_cast<TransferTimer>(id);
  if (timer == kWriteFileToController && counter_ == 0 && !OpenWriteFile()) return;
  Item<ui::ProgressBar>(IDC_PROGRESS).SetPos(counter_);
  const int i = ActiveDevice - 1;
  // A controller that left keeps the counter moving but is not addressed.
  if (res::GetTouchPanels() >= ActiveDevice) Step(timer, i, counter_);
  else missed_ = true;
  if (counter_ < kLastWord) {
    ++counter_;
    return;
  }
  Complete(timer, i);
}

// The file is checked whole before the controller is touched.
bool CProgressDlg::OpenWriteFile() {
  const TouchInfoLoad load = LoadTouchInfoFile(WritePath, file_values_);
  if (load.status == TouchInfoLoad::Loaded) return true;
  Stop(kWriteFileToController);
  MessageBox(load.status == TouchInfoLoad::CannotOpen ? load.error + L"\r\n" : L"Invalid file content.");
  return false;
}

void CProgressDlg::Step(TransferTimer timer, int i, int n) {
  if (n == 0) BeginReportMode3(i);
  switch (timer) {
    case kDownloadToFile:
    case kReadAllWords:
      read_values_[n] = ReadWord(i, n);
      if (read_values_[n] == kWordNotRead) missed_ = true;
      break;
    case kWriteFileToController:
      read_values_[n] = ReadWord(i, n);
      if (!WriteWord(i, n, file_values_[n])) missed_ = true;
      break;
    case kWriteAllWords:
      if (!WriteWord(i, n, CurrentWords[n])) missed_ = true;
      break;
  }
}

void CProgressDlg::Complete(TransferTimer timer, int i) {
  EndReportMode3(i);
  if (!IsReading(timer)) ReadCachedWords(i);
  Stop(timer);
  if (missed_) return Missed(timer);
  switch (timer) {
    case kDownloadToFile:
      if (auto error = SaveTouchInfoFile(DownloadPath, read_values_)) return (void)MessageBox(*error);
      MessageBox(ProgressText(L"READ_COMPLETE_MESSAGE"));
      break;
    case kReadAllWords:
      CurrentWords = read_values_;
      if (ListMode == kNothingRead) ListMode = kWordsRead;
      NotifyMainWindow();
      MessageBox(ProgressText(L"READ_COMPLETE_MESSAGE"));
      NotifyMainWindow();
      break;
    case kWriteFileToController:
      LibCall([&] { return LockDeviceParam(i); });
      MessageBox(ProgressText(L"WRITE_COMPLETE_MESSAGE"));
      ShowAdvancedPage();
      break;
    case kWriteAllWords:
      NotifyMainWindow();
      LibCall([&] { return LockDeviceParam(i); });
      MessageBox(ProgressText(L"WRITE_COMPLETE_MESSAGE"));
      break;
  }
}

// A transfer that missed a word leaves no file and no table that would pass
// for a complete one, and does not make a partly written set permanent.
void CProgressDlg::Missed(TransferTimer timer) {
  if (IsReading(timer)) {
    MessageBox(ReadLangString(L"IDD_PROGRESS_DLG", L"READ_FAILED_MESSAGE",
                              L"Reading the touch information failed: the controller did not give every word."));
    return;
  }
  if (timer == kWriteAllWords) NotifyMainWindow();
  MessageBox(ReadLangString(L"IDD_PROGRESS_DLG", L"WRITE_FAILED_MESSAGE",
                            L"Writing the touch information failed: the controller did not take every word."));
  if (timer == kWriteFileToController) ShowAdvancedPage();
}

void CProgressDlg::ShowAdvancedPage() {
  if (auto* main = dynamic_cast<CTestListDlg*>(GetParent())) {
    main->advance.Invalidate(true);
    main->advance.SetFocus();
    main->advance.ShowWindow(true);
  }
}

void CProgressDlg::BeginReportMode3(int i) {
  saved_report_mode_ = LibCall([&] { return GetReportModeByIndex(i); });
  // A mode that could not be read (-1) is never written back.
  report_mode_saved_ = saved_report_mode_ >= 0;
  LibCall([&] { return SetReportModeByIndex(i, kTransferReportMode); });
}

void CProgressDlg::EndReportMode3(int i) {
  if (report_mode_saved_) LibCall([&] { return SetReportModeByIndex(i, saved_report_mode_); });
  report_mode_saved_ = false;
}

void CProgressDlg::Stop(TransferTimer timer) {
  KillTimer(timer);
  ShowWindow(false);
}

void CProgressDlg::ReadCachedWords(int i) {
  CachedSensitivity = ReadWord(i, kSensitivityWord);
  CachedSensorType = ReadWord(i, kSensorTypeWord);
}

void CProgressDlg::NotifyMainWindow() {
  if (ui::Window* main = GetParent()) main->SendMessage(WM_UPDATE_EEPROM_LIST, 0, 0);
}

CProgressDlg* TransferDialogOf(const ui::Window& page) {
  auto* main = dynamic_cast<CTestListDlg*>(page.GetParent());
  return main ? &main->progress : nullptr;
}
