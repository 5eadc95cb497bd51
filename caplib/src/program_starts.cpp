// The suite's programs that the library starts and waits for: the filter-driver
// installer, the remove-and-scan batch, the monitor-mapping tool and the
// drawing test, the last three announced to the service window.
#include <cstdio>
#include <string>

#include <platform/process.h>

#include "caplib/caplib.h"
#include "controller_table.h"

namespace {

using platform::process::Show;

// Starts a command line and waits until the program ends; its exit code, or
// -1 when it cannot be started.
int run_and_wait(const std::string& command_line, Show show) {
  const auto process = platform::process::start(command_line, {show, false, {}});
  if (!process.valid()) return -1;
  return platform::process::wait(process).value_or(-1);
}

// Runs a shown program between the service's "skip" and "enter" messages,
// when a controller is present; the result is that of the "enter" message.
int run_announced(const std::string& command_line) {
  SkipPCTServicePnp();
  if (caplib::table().count >= 1) run_and_wait(command_line, Show::Shown);
  return EnterPCTServicePnp();
}

std::string sketchprobe(unsigned index, int multi) {
  char command[64];
  std::snprintf(command, sizeof command, "sketchprobe.exe -D%u -M%d", index, multi);
  return command;
}

}  // namespace

extern "C" {

int CapFltSetupFilterDriver(void) {
  if (caplib::table().mouse_count == 0) return 0;
  return run_and_wait("capfltsetup.exe", Show::Hidden);
}

int RemoveAndScanPCTDevice(void) { return run_and_wait("remove_scan_pct.bat", Show::Hidden); }

int ExecuteMapDevice(void) { return run_announced("capscreenmap.exe"); }

int ExecuteFreeDraw(unsigned int index) { return run_announced(sketchprobe(index, 0)); }

int ExecuteMultiFreeDraw(unsigned int index) { return run_announced(sketchprobe(index, 1)); }

}  // extern "C"
