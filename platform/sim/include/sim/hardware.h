// Simulated hardware: one record per physical controller (PCT or resistive),
// kept as JSON in the machine store, and the device tree derived from them.
//
// A record holds the controller's identity, its HID collections, the state of
// its device nodes, its faults and its "firmware" object, which the firmware
// model reads and changes.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace sim::hardware {

inline constexpr std::uint16_t kPctVendor = 0x2575;
inline constexpr std::uint16_t kResistiveUsbVendor = 0x6615;

// Setup classes of the nodes the machine creates.
inline constexpr std::string_view kHidClass = "{745a17a0-74d3-11d0-b6fe-00a0c90f57da}";
inline constexpr std::string_view kMouseClass = "{4d36e96f-e325-11ce-bfc1-08002be10318}";
inline constexpr std::string_view kUsbClass = "{36fc9e60-c465-11cf-8056-444553540000}";
inline constexpr std::string_view kPortsClass = "{4d36e978-e325-11ce-bfc1-08002be10318}";

// Adds a controller described by a profile entry ({"kind": "pct" | "resistive", ...}).
// Returns its id ("pct1", "res2", ...). Throws StoreError for a bad entry.
std::string plug(const nlohmann::json& entry);
// All records in plug order, unplugged ones included.
std::vector<nlohmann::json> records();
std::optional<nlohmann::json> record(std::string_view id);
// Changes one record in a transaction; false when there is no such device.
bool update(std::string_view id, const std::function<void(nlohmann::json&)>& change);

// The hardware leaves the bus: its nodes stay as non-present phantoms.
bool unplug(std::string_view id);
// An unplugged resistive controller comes back on the bus, powered up afresh.
// False (with a reason) for another device or one that is attached.
bool replug(std::string_view id, std::string& reason);
// Faults: "fail-next=N", "unplug-at=N", "refuse-mode-switch", "bad-checksum", "clear".
// False (with a reason) for an unknown fault or device.
bool set_fault(std::string_view id, std::string_view fault, std::string& reason);

// One device node of the tree.
struct Node {
  std::string device_id;     // record id
  int collection = -1;       // index of the HID collection; -1 for the bus node (USB or port)
  std::string instance_id;
  std::string device_class;
  std::string description;
  std::vector<std::string> hardware_ids;
  std::string pdo_name;
  std::string interface_class;  // interface GUID, empty when the node exposes none
  std::string interface_path;
  std::uint16_t vendor_id = 0, product_id = 0, version = 0;
  std::uint16_t usage_page = 0, usage = 0;
  std::uint16_t input_length = 0, output_length = 0, feature_length = 0;
  bool attached = true;   // hardware on the bus
  bool removed = false;   // removed by the class installer until re-enumeration
  bool disabled = false;  // problem 22
  std::uint32_t problem = 0;  // problem code from the profile (0: none)

  bool present() const { return attached && !removed; }
  bool interface_enabled() const { return present() && !disabled && problem == 0; }
};

struct Tree {
  std::vector<Node> nodes;  // in list order
  const Node* by_path(std::string_view interface_path) const;  // case-insensitive
  const Node* by_instance(std::string_view instance_id) const;  // case-insensitive
  std::unordered_map<std::string, std::size_t> path_index, instance_index;  // upper-case keys
};

// The device tree of the machine as of now (cached per record version).
std::shared_ptr<const Tree> tree();

}  // namespace sim::hardware
