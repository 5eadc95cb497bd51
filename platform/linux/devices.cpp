// Device setup and the configuration manager have no Linux counterpart: the
// kernel binds the HID driver itself, and there is no device-node repair,
// driver package or INF store to manage. What sysfs does tell, the HID
// collections of the hidraw nodes and the USB devices behind them with their
// hardware ids, is listed as Windows lists them; every other query reports
// "not available".
#include "platform/devices.h"

#include <cstdio>

#include "hid_interfaces.h"
#include "hidraw_nodes.h"

namespace platform::devices {
namespace {

struct UsbDevice {
  std::string instance_id;  // USB\VID_2575&PID_0101\1-1.2
  std::string interface_path;
  std::vector<std::string> hardware_ids;
};

std::string ids_text(const char* format, const linux_hid::HidrawNode& node) {
  char text[64];
  std::snprintf(text, sizeof text, format, node.vendor_id, node.product_id, node.version);
  return text;
}

// One entry per USB device with a hidraw node, named by its port path.
std::optional<std::vector<UsbDevice>> usb_devices() {
  const auto nodes = linux_hid::hidraw_nodes();
  if (!nodes) return std::nullopt;
  std::vector<UsbDevice> out;
  for (const auto& node : *nodes) {
    if (node.usbfs_node.empty()) continue;
    const std::string instance = ids_text("USB\\VID_%04X&PID_%04X\\", node) + node.port_path;
    bool known = false;
    for (const auto& device : out) known = known || device.instance_id == instance;
    if (known) continue;
    out.push_back({instance,
                   ids_text("\\\\?\\USB#VID_%04X&PID_%04X#", node) + node.port_path + "#" +
                       std::string(kUsbDeviceInterfaceClass),
                   {ids_text("USB\\VID_%04X&PID_%04X&REV_%04X", node), ids_text("USB\\VID_%04X&PID_%04X", node)}});
  }
  return out;
}

// "\\?\HID#VID_2575&PID_0101&COL01#7&1A2B3C4D&0&0000#{...}" is the interface of
// "HID\VID_2575&PID_0101&COL01\7&1A2B3C4D&0&0000".
std::string hid_instance_id(std::string_view path) {
  std::string id(path.substr(4, path.rfind("#{") - 4));
  for (char& c : id)
    if (c == '#') c = '\\';
  return id;
}

std::optional<std::vector<Interface>> hid_collections() {
  auto nodes = linux_hid::hidraw_nodes();
  if (!nodes) return std::nullopt;
  std::vector<Interface> out;
  for (const auto& interface : linux_hid::hid_interfaces(std::move(*nodes)))
    out.push_back({interface.path, hid_instance_id(interface.path)});
  return out;
}

}  // namespace

bool setup_available() { return false; }

std::optional<std::vector<Interface>> list_interfaces(std::string_view interface_class) {
  if (interface_class == kHidInterfaceClass) return hid_collections();
  if (interface_class != kUsbDeviceInterfaceClass) return std::nullopt;
  const auto devices = usb_devices();
  if (!devices) return std::nullopt;
  std::vector<Interface> out;
  for (const auto& device : *devices) out.push_back({device.interface_path, device.instance_id});
  return out;
}

std::optional<std::vector<std::string>> hardware_ids(std::string_view instance_id) {
  if (const auto devices = usb_devices())
    for (const auto& device : *devices)
      if (device.instance_id == instance_id) return device.hardware_ids;
  return std::nullopt;
}

std::optional<std::vector<Device>> list_devices(std::string_view, bool) { return std::nullopt; }
std::optional<std::string> description(std::string_view) { return std::nullopt; }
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
