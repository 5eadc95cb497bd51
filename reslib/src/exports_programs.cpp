// Programs the library starts, and removal of the panels' driver nodes.
#include <cstdio>
#include <string>

#include "panels.h"
#include "platform/devices.h"
#include "platform/process.h"

using namespace reslib;

namespace {

// Blocks until the started process exits and returns 1 whatever its exit code; 0 only when there
// is no command line or the process could not start.
int run_to_end(const char* command_line, platform::process::Show show) {
  if (!command_line) return 0;
  platform::process::StartOptions options;
  options.show = show;
  const auto process = platform::process::start(command_line, options);
  if (!process.valid()) return 0;
  platform::process::wait(process);
  return 1;
}

// Removes the present device nodes whose instance id contains the text; 1 when all went.
int remove_nodes_matching(const std::string& text) {
  const auto devices = platform::devices::list_devices("", true);
  if (!devices) return 0;
  bool all_removed = true;
  // A failed removal does not stop the loop, so every matching node is tried.
  for (const auto& d : *devices)
    if (d.instance_id.find(text) != std::string::npos && !platform::devices::remove(d.instance_id))
      all_removed = false;
  return all_removed ? 1 : 0;
}

}  // namespace

extern "C" {

int ExecuteCalibration(const char* command_line) { return run_to_end(command_line, platform::process::Show::Shown); }

int ExecuteApplication(const char* command_line, int hidden) {
  return run_to_end(command_line, hidden ? platform::process::Show::Hidden : platform::process::Show::Shown);
}

int ExecuteMapDeviceRes(void) { return run_to_end("resscreenmap.exe", platform::process::Show::Shown); }
int RunTabletPCSettings(void) { return run_to_end("tabletpc.exe", platform::process::Show::Shown); }

int RemoveMouseDriver(void) {
  char hid[32];
  // Matches instance ids under HID for the vendor id, e.g. "HID\VID_6615".
  std::snprintf(hid, sizeof hid, "HID\\VID_%04X", kUsbVendor);
  return remove_nodes_matching(hid);
}

int RemoveMouseRS232Driver(void) {
  int result = 1;
  // For each serial panel, any node whose description contains its port in parentheses, such as
  // "(COM1)", is removed; with no serial panels the result stays 1.
  for (const Panel& panel : panels()) {
    if (panel.bus != Bus::Serial) continue;
    const auto devices = platform::devices::list_devices("", true);
    // The device list is fetched again for each panel, and a failed listing returns 0 at once.
    if (!devices) return 0;
    for (const auto& d : *devices) {
      const auto description = platform::devices::description(d.instance_id);
      if (description && description->find("(" + panel.path + ")") != std::string::npos &&
          !platform::devices::remove(d.instance_id))
        result = 0;
    }
  }
  return result;
}

}  // extern "C"
