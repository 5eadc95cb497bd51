// Raw input from the panels is the desktop's on Linux: no device list and no
// registration are available to the suite.
#include "platform/rawinput.h"

namespace platform::rawinput {

bool available() { return false; }
std::optional<std::vector<DeviceEntry>> devices() { return std::nullopt; }
std::optional<std::string> device_name(std::uint64_t) { return std::nullopt; }
bool register_for(std::uint16_t, std::uint16_t) { return false; }
void unregister_all() {}
std::optional<Record> next_record() { return std::nullopt; }

}  // namespace platform::rawinput
