// The wait dialog shown while the monitor thread sets devices up or scans.
#pragma once
#include <atomic>
#include <string>

#include "ui/dialog.h"

class MessageDlg : public ui::Dialog {
 public:
  enum Mode { Initializing = 1, InstallingPct = 2, Scanning = 3, InstallingMultiMonitor = 4 };

  MessageDlg();
  // The fixed text of a mode; any mode not listed gives the multi-monitor text.
  static std::wstring TextFor(int mode);

  // Any thread: set the mode, repaint with erase and show; or hide.
  void ShowMode(int mode);
  void Hide() { ShowWindow(false); }
  int MessageMode() const { return mode_; }

 protected:
  void OnPaint(ui::Canvas& canvas) override;

 private:
  std::atomic<int> mode_{Initializing};
};
