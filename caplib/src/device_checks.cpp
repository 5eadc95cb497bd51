// CheckPCTDevice and CheckPCTDeviceDesc: scan the physical devices, rate each
// one's stack, combine the ratings and start the repair the result asks for.
#include <vector>

#include "caplib/caplib.h"
#include "controller_table.h"
#include "device_actions.h"
#include "device_status.h"
#include "enumeration.h"
#include "os_code.h"
#include "physical_devices.h"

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

}  // namespace

extern "C" {

int CheckPCTDevice(void) {
  if (!scan_physical_devices(true)) return kNoDevice;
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

int CheckPCTDeviceDesc(void) {
  if (!scan_physical_devices(false)) return kUndecided;
  const int result = combine_desc_statuses(rate_devices(device_desc_status));
  if (result == kWrongHidDriver) {
    CheckHardwareDesc();
    return kUndecided;
  }
  FindMyUSBDevice();
  return result == kNoDevice ? kUndecided : result;
}

}  // extern "C"
