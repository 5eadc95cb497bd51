// The settings program's main window, headless, on the platform backend it is
// built with, for the probes that the tests run on the fake controller bus.
#pragma once
#include "TestListApp.h"
#include "TestListDlg.h"

class SettingsWindow {
 public:
  // Starts the program and its main window and waits until the first device
  // list is shown: 0, or the exit status to leave with (after one line on
  // stderr) when it cannot start.
  int Start(const char* probe);
  // Closes the window and ends the program.
  void End();
  CTestListDlg& Window() { return dlg_; }

 private:
  CTestListApp app_;
  CTestListDlg dlg_;
};
