/*
 * Maps each optional platform service to the backend check that says whether it exists here. For
 * an unavailable service, it also gives a message naming what is missing. The message is empty
 * when the service is available.
 */
#include "platform/services.h"

#include "platform/control_device.h"
#include "platform/devices.h"
#include "platform/process.h"
#include "platform/rawinput.h"

namespace platform::services {

bool available(Service service) {
  switch (service) {
    case Service::DeviceSetup: return devices::setup_available();
    case Service::ControlDevice: return control_device::available();
    case Service::RawInput: return rawinput::available();
    case Service::WindowsPrograms: return process::windows_programs_available();
  }
  // Only a value outside the enumerators reaches this line, and it counts as unavailable.
  return false;
}

std::string missing(Service service) {
  if (available(service)) return {};
  switch (service) {
    case Service::DeviceSetup:
      return "device setup (device-node status, removal, enabling and disabling, re-enumeration, driver "
             "installation) is not available on this platform";
    case Service::ControlDevice: return "the filter driver's control device is not available on this platform";
    case Service::RawInput: return "raw input from the touch panels is not available on this platform";
    case Service::WindowsPrograms:
      return "the Windows programs outside the suite (calibration, drawing test, display mapping, Tablet PC "
             "settings, manual right-click, System Information) are not available on this platform";
  }
  // A value outside the enumerators is unavailable, yet it still gets an empty message.
  return {};
}

}  // namespace platform::services
