// velmora-pctinfo: the settings program's main window, headless, on the
// platform backend it is built with; once the first device list is shown it
// prints the identity lines of the PCT information page (firmware, XML ids)
// and ends. Status 1 when no PCT controller's page is shown.
#include <iostream>

#include "AppState.h"
#include "TestListApp.h"
#include "TestListDlg.h"
#include "platform/os.h"
#include "platform/startup.h"
#include "resource.h"
#include "ui/app.h"

int main() {
  if (const int code = platform::require_machine("velmora-pctinfo")) return code;
  CTestListApp app;
  if (!app.Start()) return 1;
  CTestListDlg dlg;
  if (!dlg.Create(nullptr)) {
    std::cerr << dlg.LastError() << "\n";
    return 1;
  }
  dlg.ShowWindow(true);
  ui::RunUntil([&] {
    return MonitorPasses > 0 && RefreshDevices == 0 && static_cast<int>(dlg.pm_devices.size()) == std::max(DevNum.load(), 0);
  });
  ui::PumpMessages();
  const bool shown = PCTFlag == 1 && dlg.pct_general.IsShown();
  if (shown)
    for (const int id : {IDC_FIRMWARE_STATIC, IDC_XMLID1_STATIC, IDC_XMLID2_STATIC})
      std::cout << platform::os::to_utf8(dlg.pct_general.GetDlgItem(id)->GetWindowText()) << "\n";
  else
    std::cerr << "velmora-pctinfo: no PCT controller's information page is shown\n";
  dlg.DestroyWindow();
  app.End();
  return shown ? 0 : 1;
}
