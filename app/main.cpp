// The settings program Velmora.
//
// With VELMORA_SCREENSHOT set to a file name it runs until the first device
// list is shown, saves the main window there as a PNG, prints where it is and
// one line per attached controller, and ends; this is how the program shows
// itself on a machine without a display.
#include <cstdlib>
#include <iostream>

#include "AppState.h"
#include "TestListApp.h"
#include "TestListDlg.h"
#include "platform/os.h"
#include "ui/app.h"
#ifdef VELMORA_HAVE_QT
#include "ui/qt_backend.h"
#endif

namespace {

// The monitor's first complete pass is over and what it published is on screen.
bool FirstDeviceListShown(const CTestListDlg& dlg) {
  return MonitorPasses > 0 && RefreshDevices == 0 &&
         static_cast<int>(dlg.pm_devices.size()) == std::max(DevNum.load(), 0);
}

int Screenshot(const char* file) {
  CTestListApp app;
  if (!app.Start()) {
    std::cerr << "Velmora is already running\n";
    return 1;
  }
  CTestListDlg dlg;
  if (!dlg.Create(nullptr)) {
    std::cerr << dlg.LastError() << "\n";
    return 1;
  }
  dlg.ShowWindow(true);
  ui::RunUntil([&] { return FirstDeviceListShown(dlg); });
  ui::PumpMessages();
  bool saved = false;
#ifdef VELMORA_HAVE_QT
  saved = ui::qt::SaveWindowPng(dlg, file);
#endif
  if (saved) std::cout << "main window saved to " << file << "\n";
  else std::cerr << "could not save the main window to " << file << "\n";
  std::cout << dlg.pm_devices.size() << " touch controller(s) attached\n";
  for (std::size_t k = 0; k < dlg.pm_devices.size(); ++k)
    std::cout << "  device " << k + 1 << ": " << platform::os::to_utf8(dlg.pm_devices[k]->GetWindowText())
              << (static_cast<int>(k) < ResNum ? " (resistive)" : " (PCT)") << "\n";
  dlg.DestroyWindow();
  return saved ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  ui::SetAppName(L"Velmora");
#ifdef VELMORA_HAVE_QT
  ui::qt::Install(argc, argv);
#else
  (void)argc, (void)argv;
#endif
  if (const char* file = std::getenv("VELMORA_SCREENSHOT")) return Screenshot(file);
  CTestListApp app;
  app.InitInstance();
  return 0;
}
