// Device actions of the checks: removing devices, re-enumerating the tree,
// removing the filter driver, enabling and disabling, and choosing the HID
// collection whose driver is wrong.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <platform/devices.h>

namespace caplib {

// Class-installer removal; 1 once the instance id is known, whether or not
// the removal succeeded.
int RemoveDevice(std::string_view instance_id);
// Re-enumerates the whole device tree from its root.
void RescanHardware();
// Removes every USB device of vendor 0x2575, then re-enumerates; 1.
int RemoveUSBDevice();

enum class HardwareState { Enable = 1, Disable = 2, PropertyChange = 3 };
// Failures are not reported; 1.
int HardwareControl(std::string_view instance_id, HardwareState state);

// Removes the first HID collection of a physical device whose driver does not
// fit, and re-enumerates: 0. 1 when no collection is chosen; 0 when a
// collection belongs to no entry of the physical-device table.
int CheckHardwareDesc();

// USB device interfaces whose first hardware id names vendor 0x2575, in list order.
std::optional<std::vector<platform::devices::Interface>> pct_usb_interfaces();

// "\\?\USB#VID_2575&PID_0101#5&1A2B3C4D&0&1#{...}" with prefix "USB" gives
// "USB\VID_2575&PID_0101\5&1A2B3C4D&0&1": the part from the prefix up to the
// "#" before "{", each "#" turned into "\". Empty when the path has neither.
std::string instance_id_from_path(std::string_view interface_path, std::string_view prefix);

}  // namespace caplib
