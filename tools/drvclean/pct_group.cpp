#include "caplib/caplib.h"
#include "driver_groups.h"
#include "driver_packages.h"

namespace drvclean {
namespace {

constexpr const char* kFilterFile = "capfilt.sys";
constexpr const char* kShippedPackage = "capfilt.inf";

}  // namespace

void initialise_pct() { InitialPCTReslib(0, 1); }

bool pct_controllers_present() { return GetPCTTouchPanels() != 0; }

bool pct_usb_devices_present() { return GetUSBNumbers() != 0; }

void remove_whole_pct_stack() { RemoveALLPCTMouseDriver(); }

bool remove_outdated_pct() {
  const auto installed = installed_version(kFilterFile);
  if (!installed) {
    RemovePCTMouseDriver();
    return true;
  }
  if (!older_than_shipped(*installed, kShippedPackage)) return false;
  remove_packages_of(kFilterFile);
  RemovePCTMouseDriver();
  return true;
}

void force_remove_pct() {
  remove_packages_of(kFilterFile);
  RemovePCTMouseDriver();
}

}  // namespace drvclean
