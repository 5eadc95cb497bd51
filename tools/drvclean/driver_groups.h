// The driver groups drvclean handles, each through its own library: the
// resistive USB and RS-232 drivers (reslib) and the PCT filter driver (caplib).
// The remove_outdated_* steps return true when they removed something.
#pragma once

namespace drvclean {

// Resistive drivers.
void initialise_resistive();
bool resistive_usb_panels_present();
bool remove_outdated_resistive();
void force_remove_resistive();
void remove_serial_driver();
void rescan_resistive();

// PCT filter driver.
void initialise_pct();
bool pct_controllers_present();
bool pct_usb_devices_present();
// The filter packages and the vendor's USB devices, for a stack without controllers.
void remove_whole_pct_stack();
bool remove_outdated_pct();
void force_remove_pct();

}  // namespace drvclean
