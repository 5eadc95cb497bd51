// Device setup and configuration-manager services over the device tree.
#include "platform/devices.h"

#include <algorithm>
#include <cctype>

#include "platform/os.h"
#include "sim/hardware.h"
#include "sim/machine.h"
#include "sim/store.h"

namespace platform::devices {
namespace {

using nlohmann::json;
using sim::hardware::Node;

bool same_text(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

std::string upper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
  return out;
}

// The node when it is in the tree (present or phantom), else nullopt.
std::optional<Node> find_node(std::string_view instance_id) {
  try {
    const auto tree = sim::hardware::tree();
    const Node* node = tree->by_instance(instance_id);
    if (!node || node->removed) return std::nullopt;
    return *node;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<Node> present_node(std::string_view instance_id) {
  auto node = find_node(instance_id);
  if (!node || !node->present()) return std::nullopt;
  return node;
}

void add_once(json& list, const std::string& value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

void erase(json& list, const std::string& value) {
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

}  // namespace

std::optional<std::vector<Interface>> list_interfaces(std::string_view interface_class) {
  try {
    const auto tree = sim::hardware::tree();
    std::vector<Interface> out;
    for (const Node& node : tree->nodes)
      if (node.interface_enabled() && same_text(node.interface_class, interface_class))
        out.push_back({node.interface_path, node.instance_id});
    return out;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::vector<Device>> list_devices(std::string_view device_class, bool present_only) {
  try {
    const auto tree = sim::hardware::tree();
    std::vector<Device> out;
    for (const Node& node : tree->nodes) {
      if (node.removed || (present_only && !node.present())) continue;
      if (device_class.empty() || same_text(node.device_class, device_class))
        out.push_back({node.instance_id, node.device_class});
    }
    return out;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::string> description(std::string_view instance_id) {
  auto node = find_node(instance_id);
  return node ? std::optional(node->description) : std::nullopt;
}

std::optional<std::vector<std::string>> hardware_ids(std::string_view instance_id) {
  auto node = find_node(instance_id);
  return node ? std::optional(node->hardware_ids) : std::nullopt;
}

std::optional<std::string> pdo_name(std::string_view instance_id) {
  auto node = present_node(instance_id);
  return node ? std::optional(node->pdo_name) : std::nullopt;
}

NodeStatus node_status(std::string_view instance_id) {
  auto node = present_node(instance_id);
  if (!node) return {CmResult::NoSuchDevnode, 0, 0};
  if (node->disabled) return {CmResult::Success, kHasProblem, kProblemDisabled};
  if (node->problem) return {CmResult::Success, kHasProblem, node->problem};
  return {CmResult::Success, kStarted, 0};
}

bool remove(std::string_view instance_id) {
  auto node = present_node(instance_id);
  if (!node) return false;
  try {
    // Removing the bus node takes its collections with it.
    const auto tree = sim::hardware::tree();
    return sim::hardware::update(node->device_id, [&](json& record) {
      for (const Node& n : tree->nodes)
        if (n.device_id == node->device_id && (n.instance_id == node->instance_id || node->collection < 0))
          add_once(record["removed"], upper(n.instance_id));
    });
  } catch (const std::exception&) {
    return false;
  }
}

bool change_state(std::string_view instance_id, StateChange change, Scope) {
  auto node = present_node(instance_id);
  if (!node) return false;
  if (change == StateChange::PropertyChange) return true;  // a restart leaves the node as it was
  try {
    return sim::hardware::update(node->device_id, [&](json& record) {
      if (change == StateChange::Disable)
        add_once(record["disabled"], upper(node->instance_id));
      else
        erase(record["disabled"], upper(node->instance_id));
    });
  } catch (const std::exception&) {
    return false;
  }
}

bool reenumerate_root() {
  try {
    sim::Transaction tx;
    for (const json& record : sim::hardware::records())
      if (record.value("attached", true) && !record["removed"].empty())
        sim::hardware::update(record["id"].get<std::string>(), [](json& r) { r["removed"] = json::array(); });
    tx.commit();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

PendingResult wait_for_installations(std::uint32_t wait_ms) {
  std::uint32_t waited = 0;
  PendingResult result = PendingResult::Idle;
  try {
    sim::Transaction tx;
    json installations = tx.state("installations");
    if (installations.value("fails", false)) return PendingResult::Failed;
    const std::uint64_t pending = installations.value("pending_ms", 0ull);
    if (pending == 0) return PendingResult::Idle;
    waited = static_cast<std::uint32_t>(std::min<std::uint64_t>(wait_ms, pending));
    installations["pending_ms"] = pending - waited;
    tx.set_state("installations", installations);
    tx.commit();
    result = pending > waited ? PendingResult::StillPending : PendingResult::Idle;
  } catch (const std::exception&) {
    return PendingResult::Failed;
  }
  platform::os::sleep_ms(waited);
  return result;
}

UpdateResult update_driver(std::string_view hardware_id, const std::filesystem::path& inf, bool force) {
  try {
    if (!std::filesystem::exists(inf)) return {};
    const auto tree = sim::hardware::tree();
    const bool matched = std::any_of(tree->nodes.begin(), tree->nodes.end(), [&](const Node& node) {
      return node.present() && std::any_of(node.hardware_ids.begin(), node.hardware_ids.end(),
                                           [&](const std::string& id) { return same_text(id, hardware_id); });
    });
    if (!matched) return {};
    sim::Transaction tx;
    json updates = tx.state("driver_updates");
    if (!updates.is_array()) updates = json::array();
    updates.push_back({{"hardware_id", hardware_id}, {"inf", inf.string()}, {"force", force}});
    tx.set_state("driver_updates", updates);
    tx.commit();
    return {true, false};
  } catch (const std::exception&) {
    return {};
  }
}

std::filesystem::path system_root() { return sim::machine_directory() / "systemroot"; }

bool uninstall_oem_inf(std::string_view inf_name, bool) {
  if (inf_name.empty() || inf_name.find_first_of("/\\") != std::string_view::npos || inf_name.find("..") != std::string_view::npos)
    return false;
  const auto inf = system_root() / "Inf" / std::string(inf_name);
  std::error_code ec;
  if (!std::filesystem::remove(inf, ec)) return false;
  auto pnf = inf;
  std::filesystem::remove(pnf.replace_extension(".pnf"), ec);
  return true;
}

}  // namespace platform::devices
