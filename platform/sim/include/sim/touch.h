// Touches: a touch on a panel arrives as a raw-input record from that panel's
// digitizer collection (or its first collection when it has none).
#pragma once
#include <string>
#include <string_view>

namespace sim {

// False with a reason when the device is unknown, unplugged or has no collection.
bool touch(std::string_view device_id, std::string& reason);

}  // namespace sim
