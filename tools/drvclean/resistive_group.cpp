#include <array>

#include "driver_groups.h"
#include "driver_packages.h"
#include "reslib/reslib.h"

namespace drvclean {
namespace {

constexpr const char* kFilterFile = "ResFilt.sys";
constexpr std::array<const char*, 4> kMouseFiles = {"Vlmraflt.sys", "VlmraMini.sys", "VlmraMou.sys", "VlmraMou64.sys"};
constexpr const char* kSerialFile = "vlmraser64.sys";
constexpr const char* kShippedPackage = "resfilt.inf";

void remove_mouse_packages() {
  for (const char* file : kMouseFiles) remove_packages_of(file);
}

}  // namespace

void initialise_resistive() { InitialReslib(1, -1); }

bool resistive_usb_panels_present() { return GetHIDTouchPanels() != 0; }

bool remove_outdated_resistive() {
  const auto installed = installed_version(kFilterFile);
  if (!installed) {
    remove_mouse_packages();
    RemoveMouseDriver();
    return true;
  }
  if (!older_than_shipped(*installed, kShippedPackage)) return false;
  remove_packages_of(kFilterFile);
  RemoveMouseDriver();
  return true;
}

void force_remove_resistive() {
  remove_packages_of(kFilterFile);
  remove_mouse_packages();
  RemoveMouseDriver();
}

void remove_serial_driver() {
  remove_packages_of(kSerialFile);
  RemoveMouseRS232Driver();
}

void rescan_resistive() { RescanResDevice(); }

}  // namespace drvclean
