// Requests to the PCT filter driver's control device \\.\CapFiltCtl: where
// every display lies, and each controller's display number and rotation,
// addressed by the controller's mouse PDO number.
#pragma once
#include <platform/control_device.h>

#include "display_areas.h"

namespace caplib {

inline constexpr const char* kFilterControlDevice = "\\\\.\\CapFiltCtl";

// Empty when the filter driver is not installed.
platform::control_device::Handle open_filter();

bool send_display_offset(const platform::control_device::Handle& filter, int display, const ScaledArea& area);

// Both return the value sent on success, -1 on failure (no loaded set, no
// paired mouse, no control device, no echo of the PDO number) and 0 when the
// OS code is below 2000.
int SendDisplayNum(int index, int display);
int SendRotation(int index, int rotation);

}  // namespace caplib
