// The RS-232 resistive panels are served through their Windows driver only:
// the Linux backend offers no COM ports.
#include "platform/serial.h"

namespace platform::serial {

struct Port::Handle {};

Port::Port() = default;
Port::Port(std::string name, std::unique_ptr<Handle> handle) : name_(std::move(name)), handle_(std::move(handle)) {}
Port::Port(Port&&) noexcept = default;
Port& Port::operator=(Port&&) noexcept = default;
Port::~Port() = default;

std::vector<std::string> ports() { return {}; }
Port open(const std::string&, const LineSettings&) { return {}; }
bool write(const Port&, std::span<const std::uint8_t>) { return false; }
std::vector<std::uint8_t> read(const Port&, std::size_t) { return {}; }

}  // namespace platform::serial
