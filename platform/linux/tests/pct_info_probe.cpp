// velmora-pctinfo: the settings program's main window, headless, on the
// platform backend it is built with; once the first device list is shown it
// prints the identity lines of the PCT information page (firmware, XML ids)
// and ends. Status 1 when no PCT controller's page is shown.
#include <iostream>

#include "AppState.h"
#include "platform/os.h"
#include "settings_window.h"

int main() {
  SettingsWindow program;
  if (const int code = program.Start("velmora-pctinfo")) return code;
  CTestListDlg& dlg = program.Window();
  const bool shown = PCTFlag == 1 && dlg.pct_general.IsShown();
  if (shown)
    for (const int id : {IDC_FIRMWARE_STATIC, IDC_XMLID1_STATIC, IDC_XMLID2_STATIC})
      std::cout << platform::os::to_utf8(dlg.pct_general.GetDlgItem(id)->GetWindowText()) << "\n";
  else
    std::cerr << "velmora-pctinfo: no PCT controller's information page is shown\n";
  program.End();
  return shown ? 0 : 1;
}
