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
  // Start, then the main window until it ends. Returns false when the program
  // did not start.
  bool InitInstance();

 private:
  std::unique_ptr<platform::sync::NamedMutex> instance_;
};
