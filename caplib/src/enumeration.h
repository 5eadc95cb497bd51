// Building the controller table from the HID collections and USB devices of
// vendor 0x2575.
#pragma once

namespace caplib {

// Clears the table, finds controllers and their companion mice, reads their
// protocol classes and digitizer paths. At most nine controllers and nine mice
// are stored; further ones are left out.
void FindMyHidDevice();
// Lists USB devices of vendor 0x2575 (at most nine are stored and counted).
void FindMyUSBDevice();

}  // namespace caplib
