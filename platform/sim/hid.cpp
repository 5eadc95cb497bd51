// HID class services over the device tree; feature reports go through the
// transport faults of the controller's record to its firmware model.
#include "platform/hid.h"

#include <algorithm>

#include "device_time.h"
#include "pct_firmware.h"
#include "resistive_model.h"
#include "sim/events.h"
#include "sim/hardware.h"
#include "sim/store.h"

namespace platform::hid {
namespace {

using nlohmann::json;
using sim::hardware::Node;

// The handle keeps only the collection's instance id, so every later call looks the node up again
// in the current tree; a handle keeps working across tree rebuilds as long as a node with that
// instance id comes back enabled.
struct OpenCollection {
  std::string instance_id;
};

// The collection behind a handle while it is still usable; nullopt once it left.
std::optional<Node> live_node(const Device& device) {
  if (!device) return std::nullopt;
  // The handle's impl is the OpenCollection that open() created for it.
  const auto* open = static_cast<const OpenCollection*>(device.impl());
  const auto tree = sim::hardware::tree();
  // The lookup ignores case; a node that is gone, detached, removed, disabled or carries a problem
  // code ends the handle's use.
  const Node* node = tree->by_instance(open->instance_id);
  if (!node || !node->interface_enabled()) return std::nullopt;
  // Returns a copy so the node outlives the tree snapshot, which is released when `tree` goes out
  // of scope.
  return *node;
}

// Counts one exchange against the record's transport faults; false when the
// exchange is lost (failed on purpose, or the controller dropped off the bus).
bool pass_transport(json& record) {
  // operator[] adds an empty "faults" object to a record that has none, so the counter can be
  // stored.
  json& faults = record["faults"];
  // Every exchange is counted, including ones that are then lost. With unplug_at 3, the third
  // exchange detaches the controller.
  const int exchanges = faults.value("exchanges", 0) + 1;
  faults["exchanges"] = exchanges;
  const int unplug_at = faults.value("unplug_at", 0);
  // The test is >= rather than ==, so a threshold already passed fires on the next exchange.
  // Resetting it to 0 makes it fire once. An unplug wins over fail_next, which is then not used
  // up.
  if (unplug_at > 0 && exchanges >= unplug_at) {
    faults["unplug_at"] = 0;
    record["attached"] = false;
    return false;
  }
  const int fail_next = faults.value("fail_next", 0);
  // fail_next 2 loses the next two exchanges, counting down 2, 1, 0.
  if (fail_next > 0) {
    faults["fail_next"] = fail_next - 1;
    return false;
  }
  return true;
}

// One exchange with the firmware of the handle's controller, in one transaction.
template <class Exchange>
bool exchange(const Device& device, Exchange&& body) {
  const sim::DeviceTime device_time;
  try {
    // One transaction covers the lookup, the fault counters, the firmware change and the logged
    // event, so they are stored together or not at all.
    sim::Transaction tx;
    const auto node = live_node(device);
    // Returning before commit leaves nothing changed, because the transaction rolls back.
    if (!node) return false;
    bool ok = false;
    sim::hardware::update(node->device_id, [&](json& record) {
      // A lost exchange still commits, so its counter and a detach it caused are kept.
      if (!pass_transport(record)) return;
      // Resistive records keep their model under "controller" and others under "firmware". When
      // the key is missing, operator[] leaves a null member behind and the exchange fails.
      json& firmware = record[record.value("kind", "") == "resistive" ? "controller" : "firmware"];
      if (firmware.is_object()) ok = body(*node, firmware);
    });
    tx.commit();
    return ok;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

std::optional<std::vector<InterfaceInfo>> list_interfaces() {
  try {
    const auto tree = sim::hardware::tree();
    std::vector<InterfaceInfo> out;
    out.reserve(tree->nodes.size());
    for (const Node& node : tree->nodes)
      if (node.collection >= 0 && node.interface_enabled()) out.push_back({node.interface_path, node.pdo_name});
    return out;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

Device open(const std::string& path, Access) {
  try {
    const auto tree = sim::hardware::tree();
    const Node* node = tree->by_path(path);
    // These are the same tests list_interfaces applies, so open accepts exactly the paths it
    // lists.
    if (!node || node->collection < 0 || !node->interface_enabled()) return Device();
    return Device(std::make_shared<OpenCollection>(OpenCollection{node->instance_id}));
  } catch (const std::exception&) {
    return Device();
  }
}

std::optional<Attributes> attributes(const Device& device) {
  try {
    const auto node = live_node(device);
    if (!node) return std::nullopt;
    return Attributes{node->vendor_id, node->product_id, node->version};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<Capabilities> capabilities(const Device& device) {
  try {
    const auto node = live_node(device);
    if (!node) return std::nullopt;
    return Capabilities{node->usage_page, node->usage, node->input_length, node->output_length, node->feature_length};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

bool set_feature(const Device& device, std::span<const std::uint8_t> report) {
  return exchange(device, [&](const Node& node, json& firmware) {
    // The transport has already counted this exchange when the size check rejects an empty or
    // oversized report. With feature_length 8, a 3-byte report reaches the firmware as those 3
    // bytes plus 5 zeros.
    if (report.empty() || report.size() > node.feature_length) return false;
    // A short report reaches the device zero-padded to the collection's length.
    std::vector<std::uint8_t> padded(report.begin(), report.end());
    padded.resize(node.feature_length, 0);
    // The event records the bytes as the caller gave them, without the padding.
    sim::append_event("set_feature", node.device_id, sim::hex_bytes(report));
    return sim::resistive::is_controller(firmware) ? sim::resistive::set_feature(firmware, padded)
                                                   : sim::pct::set_feature(firmware, padded);
  });
}

bool get_feature(const Device& device, std::span<std::uint8_t> report) {
  return exchange(device, [&](const Node& node, json& firmware) {
    if (report.empty() || report.size() > node.feature_length) return false;
    // The caller's bytes go to the firmware as the request. The caller's buffer is only
    // overwritten when the firmware answers.
    std::vector<std::uint8_t> answer(report.begin(), report.end());
    const bool answered = sim::resistive::is_controller(firmware) ? sim::resistive::get_feature(firmware, answer)
                                                                  : sim::pct::get_feature(firmware, answer);
    if (!answered) return false;
    std::copy(answer.begin(), answer.end(), report.begin());
    // The event is logged after the copy, so it shows the bytes returned.
    sim::append_event("get_feature", node.device_id, sim::hex_bytes(report));
    return true;
  });
}

std::optional<std::u16string> indexed_string(const Device& device, int index) {
  std::optional<std::u16string> text;
  exchange(device, [&](const Node& node, json& firmware) {
    // Resistive controllers have no string table, so `text` stays nullopt.
    if (sim::resistive::is_controller(firmware)) return false;
    text = sim::pct::indexed_string(firmware, index);
    if (!text) return false;
    std::vector<std::uint8_t> bytes;
    // Each UTF-16 unit is logged low byte first: 'A' (0x0041) becomes "41 00".
    for (char16_t unit : *text) {
      bytes.push_back(static_cast<std::uint8_t>(unit));
      bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    sim::append_event("indexed_string", node.device_id, std::to_string(index) + " " + sim::hex_bytes(bytes));
    return true;
  });
  // The exchange's result is not needed here: `text` is nullopt unless the firmware produced a
  // string.
  return text;
}

}  // namespace platform::hid
