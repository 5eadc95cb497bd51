// Device setup and the configuration manager have no Linux counterpart: the
// kernel binds the HID driver itself, and there is no device-node repair,
// driver package or INF store to manage. Every query reports "not available".
#include "platform/devices.h"

namespace platform::devices {

std::optional<std::vector<Interface>> list_interfaces(std::string_view) { return std::nullopt; }
std::optional<std::vector<Device>> list_devices(std::string_view, bool) { return std::nullopt; }
std::optional<std::string> description(std::string_view) { return std::nullopt; }
std::optional<std::vector<std::string>> hardware_ids(std::string_view) { return std::nullopt; }
std::optional<std::string> pdo_name(std::string_view) { return std::nullopt; }
std::optional<std::string> parent(std::string_view) { return std::nullopt; }
NodeStatus node_status(std::string_view) { return {CmResult::Failure, 0, 0}; }
bool remove(std::string_view) { return false; }
bool change_state(std::string_view, StateChange, Scope) { return false; }
bool reenumerate_root() { return false; }
// Nothing is ever waiting to be installed.
PendingResult wait_for_installations(std::uint32_t) { return PendingResult::Idle; }
UpdateResult update_driver(std::string_view, const std::filesystem::path&, bool) { return {}; }
std::filesystem::path system_root() { return {}; }
bool uninstall_oem_inf(std::string_view, bool) { return false; }

}  // namespace platform::devices
