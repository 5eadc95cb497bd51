/*
 * Builds the physical-device table by grouping vendor HID interfaces under the unique id read from
 * their paths. A scan clears the table and adds an entry for each new id through entry_for. For
 * each collection it stores a description, an optional hardware id and the usage. It then sets
 * class1 from the controller table, which must therefore be filled before the scan for the flag to
 * be set.
 */
#include "physical_devices.h"

#include <platform/devices.h>
#include <platform/hid.h>

#include "path_rules.h"
#include "trace.h"

namespace caplib {
namespace {

namespace devices = platform::devices;

CollectionEntry read_collection(const devices::Interface& iface, bool with_hardware_id) {
  CollectionEntry entry;
  entry.description.assign(devices::description(iface.instance_id).value_or(""));
  if (with_hardware_id) {
    const auto ids = devices::hardware_ids(iface.instance_id);
    if (ids && !ids->empty()) entry.hardware_id.assign(to_upper(ids->front()));
  }
  // Collections that the system holds exclusively, or that do not run, stay blank.
  const auto device = platform::hid::open(iface.path, platform::hid::Access::QueryOnly);
  // A failed open leaves opened, usage page and usage at 0, yet the entry still counts as a
  // collection.
  entry.opened = device ? 1 : 0;
  if (const auto caps = device ? platform::hid::capabilities(device) : std::nullopt) {
    entry.usage_page = caps->usage_page;
    entry.usage = caps->usage;
  }
  return entry;
}

PhysicalDevice* entry_for(std::string_view unique_id) {
  if (PhysicalDevice* found = physical_device_for(unique_id)) return found;
  auto& t = physical_table();
  // Null once nine entries exist; the caller then leaves that interface out.
  if (t.count >= kMaxPhysicalDevices) return nullptr;
  PhysicalDevice& added = t.devices[static_cast<std::size_t>(t.count++)];
  added.unique_id.assign(unique_id);
  return &added;
}

}  // namespace

PhysicalTable& physical_table() {
  static PhysicalTable instance;
  return instance;
}

PhysicalDevice* physical_device_for(std::string_view unique_id) {
  auto& t = physical_table();
  for (int i = 0; i < t.count; ++i) {
    auto& device = t.devices[static_cast<std::size_t>(i)];
    // Matching is by containment, not equality: an entry whose id occurs anywhere in the given id
    // matches, and the first such entry wins.
    if (unique_id.find(device.unique_id.view()) != std::string_view::npos) return &device;
  }
  return nullptr;
}

std::int32_t class1_flag(const PhysicalDevice& device) {
  for (int i = 0; i < table().count; ++i) {
    const auto& record = table().records[static_cast<std::size_t>(i)];
    if (!record.unique_id.empty() && device.unique_id.view().find(record.unique_id.view()) != std::string_view::npos &&
        record.protocol_class == 1)
      return 1;
  }
  return 0;
}

bool scan_physical_devices(bool with_hardware_ids) {
  auto& t = physical_table();
  // Both the table and the physical count are cleared before the interface list is requested, so a
  // failed list leaves them at 0.
  t = PhysicalTable{};
  table().physical_count = 0;
  const auto interfaces = devices::list_interfaces(devices::kHidInterfaceClass);
  if (!interfaces) {
    trace("HID interface list cannot be created");
    return false;
  }
  for (const auto& iface : *interfaces) {
    const std::string upper_path = to_upper(iface.path);
    if (upper_path.find("VID_2575") == std::string::npos) continue;
    PhysicalDevice* device = entry_for(unique_id(upper_path));
    if (device == nullptr) {
      trace("physical device beyond nine left out");
      continue;
    }
    if (device->collection_count < kMaxCollections)
      device->collections[device->collection_count] = read_collection(iface, with_hardware_ids);
    // The count keeps rising past five collections although only five are stored. It stops at 255
    // so the uint8 does not wrap to 0.
    if (device->collection_count < 0xFF) ++device->collection_count;
  }
  for (int i = 0; i < t.count; ++i) {
    auto& device = t.devices[static_cast<std::size_t>(i)];
    device.class1 = class1_flag(device);
  }
  table().physical_count = t.count;
  return true;
}

}  // namespace caplib
