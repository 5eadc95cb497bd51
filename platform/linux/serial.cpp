// The RS-232 resistive panels are served through their Windows driver only:
// the Linux backend offers no COM ports.
#include "platform/serial.h"

namespace platform::serial {

std::vector<std::string> ports() { return {}; }
Port open(const std::string&) { return {}; }
bool write(const Port&, std::span<const std::uint8_t>) { return false; }
std::vector<std::uint8_t> read(const Port&, std::size_t) { return {}; }

}  // namespace platform::serial
