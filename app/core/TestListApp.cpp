#include "TestListApp.h"

#include "AppState.h"
#include "DeviceMonitor.h"
#include "Libraries.h"
#include "TestListDlg.h"
#include "platform/os.h"
#include "ui/app.h"

namespace {
constexpr std::uint32_t kMonitorPollMs = 10;
}  // namespace

bool CTestListApp::Start() {
  bool already_existed = false;
  instance_ = platform::sync::NamedMutex::create("Velmora_exe", already_existed);
  if (already_existed) return false;
  pct::ServicePackStopChkDevChg();
  res::InitialReslib(0, -1);
  // The screens are read at once, so that the pages know each display's
  // rotation before the first display change.
  pct::InitialPCTReslib(1, 1);
  ScanEvent = platform::sync::Event::create("VelmoraScanDevice", false);
  return true;
}

bool CTestListApp::InitInstance() {
  if (!Start()) return false;
  CTestListDlg dlg;
  dlg.DoModal();
  End();
  return true;
}

void CTestListApp::End() {
  StopMonitor.request();
  // A pass may be waiting for the GUI thread to show or hide a window.
  while (RunningMonitorThreads() > 0) {
    ui::PumpMessages();
    platform::os::sleep_ms(kMonitorPollMs);
  }
}
