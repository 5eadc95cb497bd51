/*
 * Wraps the PCT controller library for the cleanup: the capfilt group record, plus library
 * initialisation, device counts and whole-stack removal.
 */
#include "caplib/caplib.h"
#include "driver_groups.h"

namespace drvclean {

const DriverGroup kPctGroup{"capfilt.sys", {}, "capfilt.inf", [] { RemovePCTMouseDriver(); }};

void initialise_pct() { InitialPCTReslib(0, 1); }

bool pct_controllers_present() { return GetPCTTouchPanels() != 0; }

bool pct_usb_devices_present() { return GetUSBNumbers() != 0; }

void remove_whole_pct_stack() { RemoveALLPCTMouseDriver(); }

}  // namespace drvclean
