// Device setup and the configuration manager: interface and device lists,
// registry properties, device-node status, removal, enable/disable,
// re-enumeration, pending installations, driver update and the OEM INF store.
//
// Devices are named by their instance id (USB\VID_2575&PID_0101\5&1A2B3C&0&1,
// HID\VID_2575&PID_0101&COL01\7&2A3B4C5D&0&0000), as on Windows.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::devices {

inline constexpr std::string_view kHidInterfaceClass = "{4d1e55b2-f16f-11cf-88cb-001111000030}";
inline constexpr std::string_view kUsbDeviceInterfaceClass = "{A5DCBF10-6530-11D2-901F-00C04FB951ED}";

struct Interface {
  std::string path;         // the interface's detail path
  std::string instance_id;  // the device that exposes it
};

// Whether the platform has a driver stack to inspect and repair: device-node
// status, removal, enabling and disabling, re-enumeration, pending
// installations, driver update and the OEM INF store. Where the kernel binds
// the drivers itself (Linux) it has none, and of the services below only the
// interface lists and the USB devices' hardware ids answer.
bool setup_available();

// Present interfaces of an interface class; nullopt when the list cannot be created.
std::optional<std::vector<Interface>> list_interfaces(std::string_view interface_class);

struct Device {
  std::string instance_id;
  std::string device_class;  // setup class GUID
};

// Devices of one setup class, or of all classes when device_class is empty.
std::optional<std::vector<Device>> list_devices(std::string_view device_class, bool present_only);

// Registry properties of a device; nullopt when the device or property is missing.
std::optional<std::string> description(std::string_view instance_id);
std::optional<std::vector<std::string>> hardware_ids(std::string_view instance_id);
std::optional<std::string> pdo_name(std::string_view instance_id);
// The instance id of the device's parent (a HID collection's USB device);
// nullopt for a device without one in the tree.
std::optional<std::string> parent(std::string_view instance_id);

// Configuration-manager results and device-node status.
enum class CmResult : std::uint32_t { Success = 0, NoSuchDevnode = 13, NoSuchValue = 37, Failure = 0xFFFF };
inline constexpr std::uint32_t kStarted = 0x00000008;         // DN_STARTED
inline constexpr std::uint32_t kHasProblem = 0x00000400;      // DN_HAS_PROBLEM
inline constexpr std::uint32_t kPrivateProblem = 0x00008000;  // DN_PRIVATE_PROBLEM
inline constexpr std::uint32_t kProblemDisabled = 22;         // CM_PROB_DISABLED

struct NodeStatus {
  CmResult result = CmResult::Failure;
  std::uint32_t status = 0;
  std::uint32_t problem = 0;
};
NodeStatus node_status(std::string_view instance_id);

// Class-installer removal; true when the node was removed. Hardware that is
// still attached comes back at the next re-enumeration.
bool remove(std::string_view instance_id);

enum class StateChange { Enable = 1, Disable = 2, PropertyChange = 3 };
enum class Scope { Global, ConfigSpecific };
bool change_state(std::string_view instance_id, StateChange change, Scope scope);

bool reenumerate_root();

// Pending device installations. wait_ms 0 asks without waiting.
enum class PendingResult { Idle, StillPending, Failed };
PendingResult wait_for_installations(std::uint32_t wait_ms);

// Driver update for every present device with the hardware id, from an INF
// that names its driver files in [SourceDisksFiles]; the package joins the
// OEM INF store as oem<N>.inf.
struct UpdateResult {
  bool ok = false;
  bool reboot_required = false;
};
UpdateResult update_driver(std::string_view hardware_id, const std::filesystem::path& inf, bool force);

// %SYSTEMROOT% (with Inf\ and System32\Drivers\ below it).
std::filesystem::path system_root();
// Uninstalls a package of the OEM INF store (by its file name, e.g. oem3.inf).
bool uninstall_oem_inf(std::string_view inf_name, bool force);

}  // namespace platform::devices
