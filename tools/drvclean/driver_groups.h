// The driver groups drvclean handles, each through its own library: the
// resistive USB and RS-232 drivers (reslib) and the PCT filter driver (caplib).
#pragma once
#include <span>

namespace drvclean {

// A filter driver with the mouse drivers below it.
struct DriverGroup {
  const char* filter_file;                  // the filter driver's file
  std::span<const char* const> mouse_files;  // older mouse driver files of the group
  const char* shipped_package;              // the group's package beside the program
  void (*remove_mouse_driver)();            // the library's removal of the mouse driver nodes
};

// Resistive drivers.
extern const DriverGroup kResistiveUsbGroup;
void initialise_resistive();
bool resistive_usb_panels_present();
void remove_serial_driver();
void rescan_resistive();

// PCT filter driver.
extern const DriverGroup kPctGroup;
void initialise_pct();
bool pct_controllers_present();
bool pct_usb_devices_present();
// The filter packages and the vendor's USB devices, for a stack without controllers.
void remove_whole_pct_stack();

}  // namespace drvclean
