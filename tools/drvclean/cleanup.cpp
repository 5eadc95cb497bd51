#include "cleanup.h"

#include "driver_groups.h"

namespace drvclean {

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
    if (type & kResistiveUsb) removed = remove_outdated_resistive() || removed;
    if (type & kPct) removed = remove_outdated_pct() || removed;
  } else if (mode == Mode::Force) {
    if (type & kResistiveUsb) force_remove_resistive();
    if (type & kPct) force_remove_pct();
    removed = (type & (kResistiveUsb | kPct)) != 0;
  }

  if (type & kResistiveSerial) remove_serial_driver();
  if ((type & kResistiveSerial) || removed) rescan_resistive();
  return 1;
}

}  // namespace drvclean
