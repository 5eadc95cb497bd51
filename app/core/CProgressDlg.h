// The touch-information transfer dialog: a small modeless window with a label
// and a progress bar that moves the 100 EEPROM words of the active resistive
// controller one word per 30 ms timer tick, with the controller held in
// report mode 3 for the duration. The main window creates it hidden; a page
// starts a transfer and returns at once.
//
//   Timer                    words                        completion
//   kDownloadToFile (576)    controller -> DownloadPath   file written, "read complete" box
//   kReadAllWords (579)      controller -> CurrentWords   WM_UPDATE_EEPROM_LIST to the main window
//   kWriteFileToController (592)  WritePath -> controller  advanced page shown again
//   kWriteAllWords (595)     CurrentWords -> controller   WM_UPDATE_EEPROM_LIST to the main window
//
// After a write, CachedSensitivity and CachedSensorType hold the controller's
// words 62 and 61 again. A transfer belongs to the controller that was active
// when it started (TransferPanel.h): when that controller is gone, or the
// panel list, the device buttons or the selection change, the transfer stops
// at its next tick. A transfer that stopped, or in which any word could not be
// read or written, ends with a failure message instead of the completion: no
// file is written (an earlier one stays), CurrentWords keeps its values, and
// written words are not made permanent.
#pragma once
#include <cstdint>
#include <optional>

#include "TouchWords.h"
#include "ui/dialog.h"
// After the dialog layer, which defines IDOK and IDCANCEL itself.
#include "resource.h"

enum TransferTimer : int {
  kDownloadToFile = 576,
  kReadAllWords = 579,
  kWriteFileToController = 592,
  kWriteAllWords = 595,
};
inline constexpr unsigned kTransferTickMs = 30;

class CProgressDlg : public ui::Dialog {
 public:
  CProgressDlg() : ui::Dialog(IDD_PROGRESS_DLG) {}

  // Starts a transfer: the label reads the language file's "IDC_LOAD_STATICL"
  // (reading timers) or "IDC_LOAD_STATICW" (writing timers), the bar and the
  // counter start at 0, the dialog is shown and the timer runs every 30 ms.
  // Fill DownloadPath, WritePath or CurrentWords first.
  void StartTransfer(TransferTimer timer);

 protected:
  bool OnInitDialog() override;
  void OnTimer(int id) override;
  void OnDestroy() override;

 private:
  bool OpenWriteFile();
  // One word exchanged with the held panel; false when the panel is not held or not there.
  bool Step(TransferTimer timer, int n);
  // The controller's part of the completion; false when the panel is no longer held.
  bool Finish(TransferTimer timer);
  void Complete(TransferTimer timer);
  void Failed(TransferTimer timer, bool panel_lost);
  void ShowAdvancedPage();
  void Stop(TransferTimer timer);
  void NotifyMainWindow();

  std::optional<TransferTimer> running_;
  std::int16_t counter_ = 0;  // the word the next tick handles
  TouchWords read_values_{};
  TouchWords file_values_{};
  bool missed_ = false;  // a word of this transfer was not read or written
};

// The transfer dialog of the main window that owns `page`; nullptr when the
// page has no such main window.
CProgressDlg* TransferDialogOf(const ui::Window& page);
