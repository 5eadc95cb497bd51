// The application object: a single instance, the service's device-change
// checking paused while it runs, both libraries initialised, the scan event
// created, then the main window run modally.
#pragma once
#include <memory>

#include "platform/sync.h"

class CTestListDlg;

class CTestListApp {
 public:
  // Everything before the main window; false when another instance runs
  // (the program then ends silently).
  bool Start();
  // Start, then the main window until it ends, then End. Returns false when
  // the program did not start.
  bool InitInstance();
  // After the main window: stops the monitor thread and waits until it has
  // ended, running what it asks of the GUI thread meanwhile, so that no pass
  // outlives the window layer it calls into when the program ends.
  void End();

 private:
  std::unique_ptr<platform::sync::NamedMutex> instance_;
};
