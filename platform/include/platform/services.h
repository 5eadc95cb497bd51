// The platform services that not every platform has, and the one line that
// says one is missing. Every program of the suite that cannot do an action for
// want of one says so in these words instead of failing obscurely.
#pragma once
#include <string>

namespace platform::services {

enum class Service {
  DeviceSetup,      // device-node repair and driver installation (devices.h)
  ControlDevice,    // the filter driver's control device (control_device.h)
  RawInput,         // the panels' raw input (rawinput.h), which the mapping program reads
  WindowsPrograms,  // the Windows programs outside the suite (process.h)
};

bool available(Service service);
// "<the service> is not available on this platform"; empty when it is available.
std::string missing(Service service);

}  // namespace platform::services
