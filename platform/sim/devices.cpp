// Device setup and configuration-manager services over the device tree.
#include "platform/devices.h"

#include <algorithm>
#include <cctype>

#include "change_notices.h"
#include "platform/os.h"
#include "sim/events.h"
#include "sim/faults.h"
#include "sim/hardware.h"
#include "sim/machine.h"
#include "sim/store.h"
#include "text_case.h"

namespace platform::devices {
namespace {

using nlohmann::json;
using sim::hardware::Node;

using sim::same_text;
using sim::upper;

// The node when it is in the tree (present or phantom), else nullopt.
std::optional<Node> find_node(std::string_view instance_id) {
  // Any exception while building or searching the tree counts as "no such node"; nodes marked
  // removed are treated as absent, while phantoms (in the tree but not present) are still
  // returned.
  try {
    const auto tree = sim::hardware::tree();
    const Node* node = tree->by_instance(instance_id);
    if (!node || node->removed) return std::nullopt;
    return *node;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Narrows find_node to nodes whose present() holds. Calls that act on a running device (pdo_name,
// node_status, remove, change_state) use this, while description and hardware_ids use find_node
// and so still answer for phantoms.
std::optional<Node> present_node(std::string_view instance_id) {
  auto node = find_node(instance_id);
  if (!node || !node->present()) return std::nullopt;
  return node;
}

// Appends the value only when no equal element is already in the list, so repeated disables or
// removals never duplicate an id; a key that operator[] has just created as null turns into an
// array on the first push_back.
void add_once(json& list, const std::string& value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

// Removes every element equal to the value and leaves the list unchanged when there is none, so
// enabling a device that was never disabled does nothing.
void erase(json& list, const std::string& value) {
  list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// Plug-and-Play actions are part of the machine's visible history.
void record(std::string_view target, std::string_view action) { sim::append_event("pnp", target, action); }

}  // namespace

bool setup_available() { return true; }

std::optional<std::vector<Interface>> list_interfaces(std::string_view interface_class) {
  try {
    const auto tree = sim::hardware::tree();
    std::vector<Interface> out;
    // Present devices list their interfaces whether started or not; opening
    // the interface of a disabled device fails.
    for (const Node& node : tree->nodes)
      if (node.present() && same_text(node.interface_class, interface_class))
        out.push_back({node.interface_path, node.instance_id});
    return out;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::vector<Device>> list_devices(std::string_view device_class, bool present_only) {
  try {
    // The fault switch makes listing fail the same way an exception does; callers can tell this
    // failure (nullopt) apart from an empty list.
    if (sim::faults::device_lists_fail()) return std::nullopt;
    const auto tree = sim::hardware::tree();
    std::vector<Device> out;
    for (const Node& node : tree->nodes) {
      // Removed nodes are always skipped; phantoms are listed unless present_only is set.
      if (node.removed || (present_only && !node.present())) continue;
      // An empty class matches every device; otherwise same_text compares the class names.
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

std::optional<std::string> parent(std::string_view instance_id) {
  auto node = find_node(instance_id);
  // A node with a negative collection is the bus node itself and has no parent. For a collection
  // node, the parent is the node with the same device_id and a negative collection. If the scan
  // throws, the result is nullopt.
  if (!node || node->collection < 0) return std::nullopt;
  try {
    const auto tree = sim::hardware::tree();
    for (const Node& n : tree->nodes)
      if (n.device_id == node->device_id && n.collection < 0) return n.instance_id;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

NodeStatus node_status(std::string_view instance_id) {
  auto node = present_node(instance_id);
  // A missing or phantom node reports NoSuchDevnode with zero flags and problem.
  if (!node) return {CmResult::NoSuchDevnode, 0, 0};
  // Disabled takes precedence over a stored problem: a disabled node that also has problem 10
  // reports kProblemDisabled, not 10.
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
    // The removal and its event commit together; an exception before commit() skips the commit and
    // returns false.
    sim::Transaction tx;
    // For a collection node (collection >= 0), only its own id is added. For the bus node, every
    // node sharing its device_id is added. Ids are stored upper-cased so that add_once and erase
    // see one spelling.
    const bool done = sim::hardware::update(node->device_id, [&](json& entry) {
      for (const Node& n : tree->nodes)
        if (n.device_id == node->device_id && (n.instance_id == node->instance_id || node->collection < 0))
          add_once(entry["removed"], upper(n.instance_id));
    });
    record(node->instance_id, "remove");
    tx.commit();
    return done;
  } catch (const std::exception&) {
    return false;
  }
}

bool change_state(std::string_view instance_id, StateChange change, Scope scope) {
  auto node = present_node(instance_id);
  if (!node) return false;
  try {
    sim::Transaction tx;
    bool done = true;
    // Enable, and any change other than Disable or PropertyChange, erases the id from the record's
    // disabled list; Disable adds it.
    if (change != StateChange::PropertyChange)  // a restart leaves the node as it was
      done = sim::hardware::update(node->device_id, [&](json& entry) {
        if (change == StateChange::Disable)
          add_once(entry["disabled"], upper(node->instance_id));
        else
          erase(entry["disabled"], upper(node->instance_id));
      });
    if (change == StateChange::PropertyChange) sim::notices::changed(tx, sim::notices::Change::Devices);
    // Enable maps to "enable", Disable to "disable", and everything else to "restart"; the scope
    // is appended, giving for example "disable global".
    const char* action = change == StateChange::Enable ? "enable" : change == StateChange::Disable ? "disable" : "restart";
    record(node->instance_id, std::string(action) + (scope == Scope::Global ? " global" : " config-specific"));
    tx.commit();
    return done;
  } catch (const std::exception&) {
    return false;
  }
}

// Empties the removed list of every attached record whose list is non-empty, which brings removed
// nodes back into the tree. A record without an "attached" key counts as attached; detached
// records keep their removed lists.
bool reenumerate_root() {
  try {
    sim::Transaction tx;
    for (const json& record : sim::hardware::records())
      if (record.value("attached", true) && !record["removed"].empty())
        sim::hardware::update(record["id"].get<std::string>(), [](json& r) { r["removed"] = json::array(); });
    sim::append_event("pnp", "root", "reenumerate");
    tx.commit();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Consumes simulated installation time. The store is read, the remaining time is reduced and
// committed, and only then does the thread sleep, so no transaction is open during the sleep.
PendingResult wait_for_installations(std::uint32_t wait_ms) {
  std::uint32_t waited = 0;
  PendingResult result = PendingResult::Idle;
  try {
    sim::Transaction tx;
    json installations = tx.state("installations");
    // A "fails" flag wins over any pending time.
    if (installations.value("fails", false)) return PendingResult::Failed;
    const std::uint64_t pending = installations.value("pending_ms", 0ull);
    if (pending == 0) return PendingResult::Idle;
    // With pending 1500 and wait_ms 1000: waited is 1000, 500 is left, and the result is
    // StillPending. With wait_ms 2000: waited is 1500, 0 is left, and the result is Idle. Clamping
    // to wait_ms keeps the value within uint32.
    waited = static_cast<std::uint32_t>(std::min<std::uint64_t>(wait_ms, pending));
    installations["pending_ms"] = pending - waited;
    tx.set_state("installations", installations);
    tx.commit();
    result = pending > waited ? PendingResult::StillPending : PendingResult::Idle;
  } catch (const std::exception&) {
    // The early returns inside the try, and this failure path, return without sleeping.
    return PendingResult::Failed;
  }
  platform::os::sleep_ms(waited);
  return result;
}

}  // namespace platform::devices
