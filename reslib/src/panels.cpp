/*
 * Keeps the single panel table that the exported calls index into, and rebuilds it on each scan.
 * USB panels come from HID interfaces with the vendor id and vendor usage page, and serial panels
 * from ports that answer an OI request. rebuild puts the USB panels first, keeps serial ones only
 * while their port is still listed, and caps the table at nine entries. A handle is its bus's base
 * plus the table index, so panel_of decodes it back to the same slot.
 */
#include "panels.h"

#include <algorithm>

#include "link.h"
#include "platform/hid.h"
#include "platform/serial.h"

namespace reslib {
namespace {

std::vector<Panel>& table() {
  static std::vector<Panel> panels;
  return panels;
}

std::string upper(std::string text) {
  // Casting through unsigned char keeps toupper defined for bytes above 127.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

std::vector<Panel> list_usb() {
  std::vector<Panel> out;
  const auto interfaces = platform::hid::list_interfaces();
  if (!interfaces) return out;
  for (const auto& info : *interfaces) {
    const auto device = platform::hid::open(info.path);
    const auto attributes = platform::hid::attributes(device);
    const auto caps = platform::hid::capabilities(device);
    // Interfaces whose attributes or capabilities cannot be read are skipped like non-matching
    // ones.
    if (!attributes || !caps || attributes->vendor_id != kUsbVendor || caps->usage_page != kVendorUsagePage) continue;
    Panel panel{Bus::Usb, info.path, device_key_of(info.path), {}, {}};
    // Backslashes become '-' so the key is a single registry sub-key name.
    panel.registry_key = "USB-" + panel.device_key;
    std::replace(panel.registry_key.begin(), panel.registry_key.end(), '\\', '-');
    out.push_back(std::move(panel));
  }
  return out;
}

std::vector<Panel> serial_panels() {
  std::vector<Panel> out;
  for (const Panel& p : table())
    if (p.bus == Bus::Serial) out.push_back(p);
  return out;
}

void rebuild(std::vector<Panel> usb, const std::vector<Panel>& serial) {
  const auto ports = platform::serial::ports();
  for (const Panel& p : serial)
    if (std::find(ports.begin(), ports.end(), p.path) != ports.end()) usb.push_back(p);
  // Serial panels come last, so beyond nine entries they are the ones cut.
  if (usb.size() > kMaxPanels) usb.resize(kMaxPanels);
  table() = std::move(usb);
}

}  // namespace

std::string device_key_of(const std::string& interface_path) {
  // \\?\HID#VID_6615&PID_0001&COL01#7&2A3B4C5D&0&0000#{...}
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The example splits into \\?\HID, VID_6615&PID_0001&COL01 and 7&2A3B4C5D&0&0000 (the text after
  // the last # is dropped), giving VID_6615&PID_0001#7&2A3B4C5D&0&.
  for (std::size_t hash; (hash = interface_path.find('#', start)) != std::string::npos; start = hash + 1)
    parts.push_back(interface_path.substr(start, hash - start));
  if (parts.size() < 3) return upper(interface_path);
  std::string ids = parts[1];
  // The search runs on an upper-cased copy whose positions match, so a lowercase &col01 is cut as
  // well.
  if (const auto col = upper(ids).find("&COL"); col != std::string::npos) ids.erase(col);
  std::string instance = parts[2];
  if (instance.size() > 4) instance.erase(instance.size() - 4);
  return upper(ids + "#" + instance);
}

void enumerate_usb_only() { rebuild(list_usb(), {}); }

void enumerate_usb() { rebuild(list_usb(), serial_panels()); }

void scan_serial(int port) {
  std::vector<Panel> found;
  for (const std::string& name : platform::serial::ports()) {
    if (port >= 0 && name != "COM" + std::to_string(port)) continue;
    const Panel candidate{Bus::Serial, name, upper(name), {}, name};
    // Each port is probed with OI, and the panel's registry key is the port name itself.
    if (ask_text(candidate, "OI")) found.push_back(candidate);
  }
  rebuild(list_usb(), found);
}

const std::vector<Panel>& panels() { return table(); }

int usb_panel_count() {
  return static_cast<int>(std::count_if(table().begin(), table().end(), [](const Panel& p) { return p.bus == Bus::Usb; }));
}

std::optional<Panel> panel_at(int index) {
  if (index < 0 || index >= static_cast<int>(table().size())) return std::nullopt;
  return table()[index];
}

// A listed panel opens while its collection or its port is still there; the
// port is looked for, not opened, so that nothing holds it.
RESHANDLE handle_for(int index) {
  const auto panel = panel_at(index);
  if (!panel) return RESLIB_INVALID_HANDLE;
  const auto listed = [](const std::string& port) {
    const auto ports = platform::serial::ports();
    return std::find(ports.begin(), ports.end(), port) != ports.end();
  };
  // USB presence is tested by opening the HID path.
  const bool present = panel->bus == Bus::Usb ? platform::hid::open(panel->path).valid() : listed(panel->path);
  if (!present) return RESLIB_INVALID_HANDLE;
  return (panel->bus == Bus::Usb ? kUsbHandleBase : kSerialHandleBase) + index;
}

std::optional<Panel> panel_of(RESHANDLE handle) {
  const RESHANDLE low = handle & 0xFFFFFFFF;
  // Handles from 300 up are serial: 301 is serial index 1 and 205 is USB index 5; a handle beyond
  // base + 9, or one whose slot holds the other bus, is rejected.
  const Bus bus = low >= kSerialHandleBase ? Bus::Serial : Bus::Usb;
  const RESHANDLE base = bus == Bus::Serial ? kSerialHandleBase : kUsbHandleBase;
  if (low < base || low >= base + kMaxPanels) return std::nullopt;
  auto panel = panel_at(static_cast<int>(low - base));
  if (!panel || panel->bus != bus) return std::nullopt;
  return panel;
}

}  // namespace reslib
