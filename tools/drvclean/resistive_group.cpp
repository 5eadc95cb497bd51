#include <array>

#include "driver_groups.h"
#include "driver_packages.h"
#include "reslib/reslib.h"

namespace drvclean {
namespace {

// Passed as the resistive USB group's extra driver files.
constexpr std::array<const char*, 4> kMouseFiles = {"Vlmraflt.sys", "VlmraMini.sys", "VlmraMou.sys", "VlmraMou64.sys"};
constexpr const char* kSerialFile = "vlmraser64.sys";

}  // namespace

const DriverGroup kResistiveUsbGroup{"ResFilt.sys", kMouseFiles, "resfilt.inf", [] { RemoveMouseDriver(); }};

void initialise_resistive() { InitialReslib(1, -1); }

bool resistive_usb_panels_present() { return GetHIDTouchPanels() != 0; }

// The store packages naming the serial driver are removed first. The library's RS-232 removal
// follows.
void remove_serial_driver() {
  remove_packages_of(kSerialFile);
  RemoveMouseRS232Driver();
}

void rescan_resistive() { RescanResDevice(); }

}  // namespace drvclean
