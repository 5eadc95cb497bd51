// The maker's filter drivers do not exist on Linux: no control device opens.
#include "platform/control_device.h"

namespace platform::control_device {

bool available() { return false; }
Handle open(const std::string&) { return {}; }
Reply request(const Handle&, std::uint32_t, std::span<const std::uint8_t>, std::size_t) { return {}; }

}  // namespace platform::control_device
