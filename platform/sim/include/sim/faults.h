// Machine-wide faults (device faults live in sim/hardware.h).
#pragma once
#include <string_view>

namespace sim::faults {

// Makes a registry key (and everything below it) inaccessible, or accessible
// again; creates the key when it is missing.
void set_key_denied(std::string_view key, bool denied);
// The extended operating-system version query fails while this is set.
void set_extended_version_fails(bool fails);
// Device lists (of one class or of all classes) cannot be created while this is set.
void set_device_lists_fail(bool fails);
bool device_lists_fail();

}  // namespace sim::faults
