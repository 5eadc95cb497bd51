// beepcheck: tells the installer whether a "Touch Panel Beep Device" is
// present. Prints one line, leaves "./beep.txt" and exits with 1 when it is;
// exits with 0 when it is not.
#include <cstdio>
#include <string_view>

#include <platform/devices.h>
#include <platform/startup.h>

namespace {

constexpr std::string_view kBeepDevice = "Touch Panel Beep Device";

// Looks through the present devices of every class. A device list that
// cannot be made counts as the device being present.
bool beep_device_present() {
  const auto devices = platform::devices::list_devices("", true);
  if (!devices) return true;
  for (const auto& device : *devices) {
    const auto description = platform::devices::description(device.instance_id);
    if (description && description->find(kBeepDevice) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

int main() {
  if (const int code = platform::require_machine("beepcheck")) return code;
  if (!beep_device_present()) {
    std::fputs("There is no touch panel beep.\n", stdout);
    return 0;
  }
  std::fputs("There is touch panel beep.\n", stdout);
  // The installer reads the marker; a file that cannot be written is not reported.
  if (std::FILE* marker = std::fopen("./beep.txt", "wb")) {
    std::fputs("ok", marker);
    std::fclose(marker);
  }
  return 1;
}
