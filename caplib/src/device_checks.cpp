// CheckPCTDevice and CheckPCTDeviceDesc: scan the physical devices, rate each
// one's stack, combine the ratings and start the repair the result asks for.
// A platform without a driver stack has nothing to repair: there a device is
// rated by the collections found alone.
#include <vector>

#include <platform/devices.h>

#include "caplib/caplib.h"
#include "controller_table.h"
#include "device_actions.h"
#include "device_status.h"
#include "enumeration.h"
#include "os_code.h"
#include "physical_devices.h"
#include "trace.h"

namespace {

using namespace caplib;

caplib::OsInfo current_os() {
  OsInfo os;
  os.code = os_code();  // sets the server flag as a side effect
  os.server = server_edition();
  return os;
}

std::vector<int> rate_devices(int (*rule)(const PhysicalDevice&, const OsInfo&)) {
  const OsInfo os = current_os();
  std::vector<int> statuses;
  auto& t = physical_table();
  for (int i = 0; i < t.count; ++i) {
    auto& device = t.devices[static_cast<std::size_t>(i)];
    device.status = rule(device, os);
    statuses.push_back(device.status);
  }
  return statuses;
}

// Re-counts the USB devices; true when there is one per physical device.
bool usb_count_matches() {
  FindMyUSBDevice();
  return table().usb_count == static_cast<unsigned>(table().physical_count);
}

int check_devices() {
  if (!scan_physical_devices(true)) return kNoDevice;
  if (!platform::devices::setup_available()) {
    const int result = combine_statuses(rate_devices(found_status));
    // A USB device without its collections is still arriving.
    return usb_count_matches() ? result : kUndecided;
  }
  const int result = combine_statuses(rate_devices(device_status));
  switch (result) {
    case kWrongHidDriver: CheckHardwareDesc(); return kUndecided;
    case kRemoveFilterDriver: RemoveALLPCTMouseDriver(); return kUndecided;
    case kSetHybrid: AutoSetHybrid2(); return kUndecided;
    case kInstallFilterDriver: CapFltSetupFilterDriver(); return kInstallFilterDriver;
    case kRedetectUsb: RemoveUSBDevice(); return kUndecided;
    default:
      // A USB device without its collections: start the stack afresh.
      if (!usb_count_matches()) {
        RemoveALLPCTMouseDriver();
        return kUndecided;
      }
      return result;
  }
}

}  // namespace

extern "C" {

int CheckPCTDevice(void) {
  const int result = check_devices();
  trace("device check: %d", result);
  return result;
}

int CheckPCTDeviceDesc(void) {
  if (!scan_physical_devices(false)) return kUndecided;
  const auto rule = platform::devices::setup_available() ? device_desc_status : found_status;
  const int result = combine_desc_statuses(rate_devices(rule));
  if (result == kWrongHidDriver) {
    CheckHardwareDesc();
    return kUndecided;
  }
  FindMyUSBDevice();
  return result == kNoDevice ? kUndecided : result;
}

}  // extern "C"
