/*
 * Builds the controller table from the platform's HID interface list. Each vendor or digitizer
 * collection of the vendor is tied to a controller by the unique id found in its path. Mouse
 * collections are gathered aside and paired with controllers afterwards, and a second listing
 * fills the digitizer paths. Protocol classes are read only after all controllers are in place.
 * FindMyUSBDevice separately refills the list of the vendor's USB hardware ids that the device
 * checks count.
 */
#include "enumeration.h"

#include <cstdio>
#include <string>
#include <vector>

#include <platform/devices.h>
#include <platform/hid.h>

#include "caplib/caplib.h"
#include "controller_table.h"
#include "identity.h"
#include "path_rules.h"
#include "trace.h"

namespace caplib {
namespace {

struct MouseEntry {
  std::string unique_id;
  std::string col_token;
  std::array<std::uint8_t, 4> pdo_number{};
};

enum class Collection { Other, Mouse, Vendor, Digitizer };

Collection kind_of(const platform::hid::Capabilities& caps) {
  if (caps.usage_page == 0x01 && caps.usage == 0x02) return Collection::Mouse;
  if (caps.usage_page == 0xFF00 && caps.usage == 0x8801) return Collection::Vendor;
  if (caps.usage_page == 0x0D && caps.usage == 0x04) return Collection::Digitizer;
  return Collection::Other;
}

// A vendor-0x2575 collection of the interface list, with its upper-case path.
struct Collected {
  std::string upper_path;
  platform::hid::Attributes attributes;
  Collection kind = Collection::Other;
};

// Opens a listed interface query-only and classifies it; nullopt when it is
// not a collection of our vendor or cannot be read.
std::optional<Collected> inspect(const platform::hid::InterfaceInfo& info) {
  Collected c{to_upper(info.path), {}, Collection::Other};
  // The cheap path test comes first, so only interfaces whose path mentions VID_2575 are opened;
  // the vendor id read from the device must then agree.
  if (c.upper_path.find("VID_2575") == std::string::npos) return std::nullopt;
  platform::hid::Device device = platform::hid::open(info.path, platform::hid::Access::QueryOnly);
  if (!device) return std::nullopt;
  const auto attributes = platform::hid::attributes(device);
  if (!attributes || attributes->vendor_id != kVendorId) return std::nullopt;
  const auto caps = platform::hid::capabilities(device);
  if (!caps) return std::nullopt;
  c.attributes = *attributes;
  c.kind = kind_of(*caps);
  return c;
}

// The first present controller whose unique id occurs in an upper-case path.
ControllerRecord* owner_of(std::string_view upper_path) {
  for (int i = 0; i < table().count; ++i) {
    auto& record = table().records[static_cast<std::size_t>(i)];
    // A substring match: the record's unique id only has to occur somewhere in the path.
    if (!record.unique_id.empty() && upper_path.find(record.unique_id.view()) != std::string_view::npos)
      return &record;
  }
  return nullptr;
}

void fill_slot(ControllerRecord& record, int slot, const Collected& c) {
  char text[32];
  // Refilling a slot clears has_mouse and parameters_loaded, so mice are paired again after the
  // scan and parameters must be loaded anew. Vendor 0x2575 with product 0x0001 gives
  // USB\VID_2575&PID_0001, well inside the 32-byte buffer.
  record.has_mouse = 0;
  record.vendor_collection = c.kind == Collection::Vendor ? 1 : 0;
  std::snprintf(text, sizeof text, "USB\\VID_%04X&PID_%04X", c.attributes.vendor_id, c.attributes.product_id);
  record.usb_id.assign(text);
  std::snprintf(text, sizeof text, "PCT_TOUCH%d", slot);
  record.name.assign(text);
  record.unique_id.assign(unique_id(c.upper_path));
  record.device_path.assign(to_lower(c.upper_path));
  record.vendor_id = c.attributes.vendor_id;
  record.product_id = c.attributes.product_id;
  record.parameters_loaded = 0;
}

void add_controller_collection(const Collected& c) {
  ControllerRecord* owner = owner_of(c.upper_path);
  if (owner != nullptr) {
    // An existing controller is refilled only by its vendor collection, which keeps its slot
    // number and name; a later digitizer collection leaves it unchanged.
    if (c.kind == Collection::Vendor) fill_slot(*owner, static_cast<int>(owner - table().records.data()), c);
    return;
  }
  if (table().count >= kMaxControllers) {
    trace("controller beyond the table's nine slots left out");
    return;
  }
  // A new controller takes the next slot, whether its first collection is a vendor or a digitizer
  // one.
  fill_slot(table().records[static_cast<std::size_t>(table().count)], table().count, c);
  ++table().count;
}

void pair_mice(const std::vector<MouseEntry>& mice) {
  for (int i = 0; i < table().count; ++i) {
    auto& record = table().records[static_cast<std::size_t>(i)];
    for (const auto& mouse : mice) {
      // A mouse belongs to a controller when its unique id occurs in the controller's. The first
      // such mouse wins, and one mouse may serve several controllers.
      if (mouse.unique_id.empty() || record.unique_id.view().find(mouse.unique_id) == std::string_view::npos)
        continue;
      record.mouse_pdo_number = mouse.pdo_number;
      record.mouse_hardware_id.assign("HID\\" + mouse.col_token);
      record.has_mouse = 1;
      break;
    }
  }
}

void FindDigiDevicePath() {
  auto interfaces = platform::hid::list_interfaces();
  // Runs a fresh listing and repeats the vendor checks; if the listing fails, the digitizer paths
  // stay unset.
  if (!interfaces) return;
  for (const auto& info : *interfaces) {
    const auto c = inspect(info);
    if (!c || c->kind != Collection::Digitizer) continue;
    if (ControllerRecord* owner = owner_of(c->upper_path)) owner->digitizer_path.assign(to_lower(c->upper_path));
  }
}

}  // namespace

void FindMyHidDevice() {
  // Everything is cleared first, so a failed listing leaves an empty table.
  table().records = {};
  table().count = 0;
  table().mouse_count = 0;
  std::vector<MouseEntry> mice;

  auto interfaces = platform::hid::list_interfaces();
  if (!interfaces) {
    trace("HID interface list cannot be created");
    return;
  }
  for (const auto& info : *interfaces) {
    const auto c = inspect(info);
    if (!c) continue;
    if (c->kind == Collection::Mouse) {
      if (mice.size() >= static_cast<std::size_t>(kMaxMice)) {
        trace("mouse collection beyond nine left out");
        continue;
      }
      mice.push_back({unique_id(c->upper_path), col_token(c->upper_path), pdo_number(info.pdo_name)});
      // mouse_count follows the size of the list as each mouse is added.
      table().mouse_count = static_cast<int>(mice.size());
    } else if (c->kind == Collection::Vendor || c->kind == Collection::Digitizer) {
      add_controller_collection(*c);
    }
  }
  // Runs after the scan, so every index refers to a filled record.
  for (int i = 0; i < table().count; ++i) table().records[static_cast<std::size_t>(i)].protocol_class = ChkIsLegacy(i);
  pair_mice(mice);
  FindDigiDevicePath();
}

void FindMyUSBDevice() {
  table().usb_count = 0;
  for (auto& id : table().usb_ids) id.clear();
  auto interfaces = platform::devices::list_interfaces(platform::devices::kUsbDeviceInterfaceClass);
  if (!interfaces) return;
  for (const auto& iface : *interfaces) {
    const auto ids = platform::devices::hardware_ids(iface.instance_id);
    if (!ids || ids->empty() || to_upper(ids->front()).find("VID_2575") == std::string::npos) continue;
    // Reaching the limit ends the listing, so later devices are neither stored nor counted.
    if (table().usb_count >= static_cast<unsigned>(kMaxUsbDevices)) {
      trace("USB device beyond nine left out");
      break;
    }
    // The first hardware id's leading three characters become HID, so USB\VID_2575&PID_0001
    // becomes HID\VID_2575&PID_0001.
    table().usb_ids[table().usb_count].assign("HID" + ids->front().substr(std::min<std::size_t>(3, ids->front().size())));
    ++table().usb_count;
  }
}

}  // namespace caplib

// The argument is ignored, and the result is 1 whatever the scans found.
extern "C" int ReenumPCTDevice(int /*ignored*/) {
  caplib::FindMyHidDevice();
  caplib::FindMyUSBDevice();
  return 1;
}
