/*
 * Mirrors the machine's attached PCT controllers onto the testbed bus. describe assembles a
 * controller's ids, serial and report-id-numbered collections from the hardware tree.
 * follow_machine compares the hardware records against the controllers it holds, creating a
 * BusController for each new one and destroying those no longer attached, which sends their
 * "remove" uevents.
 */
#include "machine_bus.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "sim/hardware.h"

namespace velmora_hidbus {
namespace {

// A controller as the machine describes it: its ids from the USB node, its
// collections in record order.
ControllerDescription describe(const std::string& device_id, const sim::hardware::Tree& tree) {
  ControllerDescription controller;
  controller.device_id = device_id;
  for (const auto& node : tree.nodes) {
    if (node.device_id != device_id) continue;
    controller.vendor_id = node.vendor_id;
    controller.product_id = node.product_id;
    controller.version = node.version;
    // The serial is the number in the collections' instances (HID\...\7&2A3B4C5D&0&0000).
    if (node.collection >= 0 && controller.serial.empty()) {
      // With no backslash, rfind gives npos, and npos + 1 is 0, so the whole id is used.
      const std::string instance = node.instance_id.substr(node.instance_id.rfind('\\') + 1);
      const auto first = instance.find('&');
      const auto second = instance.find('&', first + 1);
      // For "7&2A3B4C5D&0&0000", the first '&' is at 1 and the second at 10, so the serial is
      // "2A3B4C5D". Only the first collection node that yields a serial sets it.
      if (first != std::string::npos && second != std::string::npos) controller.serial = instance.substr(first + 1, second - first - 1);
    }
    if (node.collection >= 0)
      controller.collections.push_back({node.collection, node.usage_page, node.usage, node.input_length,
                                        node.output_length, node.feature_length, 0, 0, {}});
  }
  // Sorting before assign_report_ids makes report ids follow collection numbers rather than tree
  // order.
  std::sort(controller.collections.begin(), controller.collections.end(),
            [](const auto& a, const auto& b) { return a.collection < b.collection; });
  assign_report_ids(controller.collections);
  return controller;
}

}  // namespace

void MachineBus::follow_machine() {
  try {
    const auto records = sim::hardware::records();
    const auto tree = sim::hardware::tree();
    std::set<std::string> attached;
    for (std::size_t i = 0; i < records.size(); ++i) {
      const auto& record = records[i];
      if (record.value("kind", "") != "pct" || !record.value("attached", false)) continue;
      const std::string id = record.value("id", "");
      attached.insert(id);
      // A controller already on the bus is left untouched.
      if (controllers_.count(id)) continue;
      // Ports follow plug order, so a controller keeps its port across replugs.
      controllers_[id] = std::make_unique<BusController>(testbed_, describe(id, *tree), layout_, static_cast<int>(i + 1), numbers_);
    }
    for (auto it = controllers_.begin(); it != controllers_.end();)
      it = attached.count(it->first) ? std::next(it) : controllers_.erase(it);
  } catch (const std::exception& e) {
    // An exception during the add loop skips the removal pass, so controllers added earlier stay
    // on the bus.
    std::fprintf(stderr, "velmora-hidbus: %s\n", e.what());
  }
}

}  // namespace velmora_hidbus
