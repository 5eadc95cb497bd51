#include "CProgressDlg.h"

#include "AppState.h"
#include "LibraryLock.h"
#include "Libraries.h"
#include "Localization.h"
#include "ResAccess.h"
#include "TestListDlg.h"
#include "TouchInfoFile.h"
#include "TransferPanel.h"

namespace {

constexpr int kLastWord = kTouchWordCount - 1;
// The bar is full from word 73 on.
constexpr int kBarEnd = 73;
constexpr int kWordNotRead = -1;

bool IsReading(TransferTimer timer) { return timer == kDownloadToFile || timer == kReadAllWords; }

bool IsTransferTimer(int id) {
  return id == kDownloadToFile || id == kReadAllWords || id == kWriteFileToController || id == kWriteAllWords;
}

std::wstring ProgressText(const wchar_t* key, const wchar_t* fallback = L"") {
  return ReadLangString(L"IDD_PROGRESS_DLG", key, fallback);
}

std::wstring RefusalText(TouchInfoLoad::Status status) {
  switch (status) {
    case TouchInfoLoad::WrongSize:
      return ProgressText(L"INVALID_SIZE_MESSAGE", L"Invalid file content: a touch information file has exactly 402 bytes.");
    case TouchInfoLoad::WordOutOfRange:
      return ProgressText(L"INVALID_WORD_MESSAGE", L"Invalid file content: a word of the file lies outside 0 to 65535.");
    default:
      return L"Invalid file content.";
  }
}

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
  missed_ = false;
  transfer_panel::Hold(ActiveDevice - 1);
  running_ = timer;
  ShowWindow(true);
  SetTimer(timer, kTransferTickMs);
}

void CProgressDlg::OnTimer(int id) {
  if (!IsTransferTimer(id)) return ui::Dialog::OnTimer(id);
  if (running_ != id) return;
  const TransferTimer timer = *running_;
  if (timer == kWriteFileToController && counter_ == 0 && !OpenWriteFile()) return;
  Item<ui::ProgressBar>(IDC_PROGRESS).SetPos(counter_);
  if (!Step(timer, counter_)) {
    transfer_panel::Release();
    Stop(timer);
    return Failed(timer, true);
  }
  if (counter_ < kLastWord) {
    ++counter_;
    return;
  }
  Complete(timer);
}

// A program that ends during a transfer gives the panel its report mode back.
void CProgressDlg::OnDestroy() {
  if (running_) transfer_panel::Release();
  running_.reset();
  ui::Dialog::OnDestroy();
}

// The file is checked whole before the controller is touched.
bool CProgressDlg::OpenWriteFile() {
  const TouchInfoLoad load = LoadTouchInfoFile(WritePath, file_values_);
  if (load.status == TouchInfoLoad::Loaded) return true;
  transfer_panel::Release();
  Stop(kWriteFileToController);
  MessageBox(load.status == TouchInfoLoad::CannotOpen ? load.error + L"\r\n" : RefusalText(load.status));
  return false;
}

// The hold is looked at and the word exchanged in one turn of the library
// lock, so that no rescan comes between them.
bool CProgressDlg::Step(TransferTimer timer, int n) {
  return LibCall([&] {
    const auto i = transfer_panel::Held();
    if (!i) return false;
    if (n == 0) transfer_panel::EnterReportMode3();
    std::optional<int> result;
    switch (timer) {
      case kDownloadToFile:
      case kReadAllWords:
        result = ReadPanelWord(*i, n);
        if (result) read_values_[n] = *result;
        if (result == kWordNotRead) missed_ = true;
        break;
      case kWriteFileToController:
        result = ReadPanelWord(*i, n);
        if (!result) break;
        read_values_[n] = *result;
        result = WritePanelWord(*i, n, file_values_[n]);
        if (result == 0) missed_ = true;
        break;
      case kWriteAllWords:
        result = WritePanelWord(*i, n, CurrentWords[n]);
        if (result == 0) missed_ = true;
        break;
    }
    return result.has_value();
  });
}

bool CProgressDlg::Finish(TransferTimer timer) {
  return LibCall([&] {
    const auto i = transfer_panel::Held();
    if (!i) return false;
    transfer_panel::LeaveReportMode3();
    if (!IsReading(timer)) {
      CachedSensitivity = ReadPanelWord(*i, kSensitivityWord).value_or(kWordNotRead);
      CachedSensorType = ReadPanelWord(*i, kSensorTypeWord).value_or(kWordNotRead);
      // A partly written set is not made permanent.
      if (!missed_) LockDeviceParam(*i);
    }
    transfer_panel::Release();
    return true;
  });
}

void CProgressDlg::Complete(TransferTimer timer) {
  const bool held = Finish(timer);
  Stop(timer);
  if (!held || missed_) return Failed(timer, !held);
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
      MessageBox(ProgressText(L"WRITE_COMPLETE_MESSAGE"));
      ShowAdvancedPage();
      break;
    case kWriteAllWords:
      NotifyMainWindow();
      MessageBox(ProgressText(L"WRITE_COMPLETE_MESSAGE"));
      break;
  }
}

// A failed transfer leaves no file and no table that would pass for a
// complete one. The factory page hears of it to take its buttons back; the
// advanced page is shown again only while the device list is the one the
// transfer started on.
void CProgressDlg::Failed(TransferTimer timer, bool panel_lost) {
  if (timer == kReadAllWords || timer == kWriteAllWords) NotifyMainWindow();
  if (IsReading(timer)) {
    MessageBox(ProgressText(L"READ_FAILED_MESSAGE",
                            L"Reading the touch information failed: the controller did not give every word."));
    return;
  }
  MessageBox(ProgressText(L"WRITE_FAILED_MESSAGE",
                          L"Writing the touch information failed: the controller did not take every word."));
  if (timer == kWriteFileToController && !panel_lost) ShowAdvancedPage();
}

void CProgressDlg::ShowAdvancedPage() {
  if (auto* main = dynamic_cast<CTestListDlg*>(GetParent())) {
    main->advance.Invalidate(true);
    main->advance.SetFocus();
    main->advance.ShowWindow(true);
  }
}

void CProgressDlg::Stop(TransferTimer timer) {
  KillTimer(timer);
  running_.reset();
  ShowWindow(false);
}

void CProgressDlg::NotifyMainWindow() {
  if (ui::Window* main = GetParent()) main->SendMessage(WM_UPDATE_EEPROM_LIST, 0, 0);
}

CProgressDlg* TransferDialogOf(const ui::Window& page) {
  auto* main = dynamic_cast<CTestListDlg*>(page.GetParent());
  return main ? &main->progress : nullptr;
}
