/*
 * Runs the settings program headless for one probe. Start checks the machine, starts the app, then
 * creates and shows the dialog, and pumps the UI until the first device list settles. End destroys
 * the dialog before ending the app.
 */
#include "settings_window.h"

#include <algorithm>
#include <iostream>

#include "AppState.h"
#include "platform/startup.h"
#include "ui/app.h"

int SettingsWindow::Start(const char* probe) {
  if (const int code = platform::require_machine(probe)) return code;
  if (!app_.Start()) return 1;
  if (!dlg_.Create(nullptr)) {
    std::cerr << probe << ": " << dlg_.LastError() << "\n";
    return 1;
  }
  dlg_.ShowWindow(true);
  // Waits for at least one monitor pass, no pending refresh, and one listed entry per device; a
  // negative DevNum counts as zero.
  ui::RunUntil([&] {
    return MonitorPasses > 0 && RefreshDevices == 0 &&
           static_cast<int>(dlg_.pm_devices.size()) == std::max(DevNum.load(), 0);
  });
  ui::PumpMessages();
  return 0;
}

void SettingsWindow::End() {
  dlg_.DestroyWindow();
  app_.End();
}
