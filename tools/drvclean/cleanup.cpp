#include "cleanup.h"

#include "driver_groups.h"
#include "driver_packages.h"

namespace drvclean {
namespace {

void remove_mouse_packages(const DriverGroup& group) {
  for (const char* file : group.mouse_files) remove_packages_of(file);
}

// Removes the mouse drivers when no filter package is installed (with the
// group's older mouse packages) or when it is older than the shipped one
// (with the filter package); true when it removed something.
bool remove_outdated(const DriverGroup& group) {
  const auto installed = installed_version(group.filter_file);
  if (!installed) {
    remove_mouse_packages(group);
  } else if (older_than_shipped(*installed, group.shipped_package)) {
    remove_packages_of(group.filter_file);
  } else {
    return false;
  }
  group.remove_mouse_driver();
  return true;
}

void force_remove(const DriverGroup& group) {
  remove_packages_of(group.filter_file);
  remove_mouse_packages(group);
  group.remove_mouse_driver();
}

}  // namespace

unsigned parse_type(std::string_view argument) {
  if (argument.empty() || argument[0] < '0' || argument[0] > '7') return 0;
  return static_cast<unsigned>(argument[0] - '0');
}

Mode parse_mode(std::string_view argument) {
  if (argument.find("force") != std::string_view::npos) return Mode::Force;
  if (argument.find("remove") != std::string_view::npos) return Mode::Remove;
  return Mode::None;
}

void initialise_libraries() {
  initialise_resistive();
  initialise_pct();
}

int clean(unsigned type, Mode mode) {
  if (type & kResistiveUsb) {
    initialise_resistive();
    if (!resistive_usb_panels_present()) type &= ~kResistiveUsb;
  }
  initialise_pct();
  if (!pct_controllers_present()) {
    // USB devices of the vendor without controllers: a broken stack, removed whole.
    if (pct_usb_devices_present() && mode == Mode::Force && type == kPct) remove_whole_pct_stack();
    type &= ~kPct;
  }

  bool removed = false;
  if (mode == Mode::Remove) {
    if (type & kResistiveUsb) removed = remove_outdated(kResistiveUsbGroup) || removed;
    if (type & kPct) removed = remove_outdated(kPctGroup) || removed;
  } else if (mode == Mode::Force) {
    if (type & kResistiveUsb) force_remove(kResistiveUsbGroup);
    if (type & kPct) force_remove(kPctGroup);
    removed = (type & (kResistiveUsb | kPct)) != 0;
  }

  if (type & kResistiveSerial) remove_serial_driver();
  if ((type & kResistiveSerial) || removed) rescan_resistive();
  return 1;
}

}  // namespace drvclean
