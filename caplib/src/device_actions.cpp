/*
 * Performs device-tree actions for the controller checks: removing devices, re-enumerating the
 * tree, enabling and disabling nodes, uninstalling capfilt.sys driver packages and reporting USB
 * node status. CheckHardwareDesc walks the vendor's HID collections and matches each one to the
 * physical-device table by unique id. It judges the collection's driver by its usage and the OS,
 * and removes the first one that does not fit. RestartPCTDevice maps a controller's HID path to
 * its parent USB instance id, cached in the record, and turns that USB device off and back on.
 */
#include "device_actions.h"

#include <algorithm>
#include <filesystem>

#include <platform/hid.h>
#include <platform/os.h>
#include <platform/profile.h>

#include "caplib/caplib.h"
#include "controller_table.h"
#include "device_status.h"
#include "os_code.h"
#include "path_rules.h"
#include "physical_devices.h"
#include "trace.h"

namespace caplib {
namespace {

namespace devices = platform::devices;
namespace fs = std::filesystem;

constexpr std::uint32_t kRestartPauseMs = 2000;

// Upper-cases the text first, so the vendor match ignores case.
bool names_vendor(std::string_view text) { return to_upper(text).find("VID_2575") != std::string::npos; }

// The physical entry whose unique id contains the collection's.
PhysicalDevice* entry_containing(std::string_view unique) {
  // Substring match: the first entry whose unique id contains the text wins.
  auto& t = physical_table();
  for (int i = 0; i < t.count; ++i) {
    auto& device = t.devices[static_cast<std::size_t>(i)];
    if (device.unique_id.view().find(unique) != std::string_view::npos) return &device;
  }
  return nullptr;
}

bool is_pair(const platform::hid::Capabilities& caps, std::uint16_t page, std::uint16_t usage) {
  return caps.usage_page == page && caps.usage == usage;
}

// Whether a HID collection of a physical device has a driver that does not fit.
bool wrong_driver(const devices::Interface& iface, const PhysicalDevice& device, const OsInfo& os) {
  // A missing description counts as empty and matches no description text.
  const std::string description = devices::description(iface.instance_id).value_or("");
  // Checked before the device is opened: an input-configuration description on a device with fewer
  // than 3 collections is wrong at once.
  if (description_within(description, kInputConfigurationText) && device.collection_count < 3) return true;
  const auto handle = platform::hid::open(iface.path, platform::hid::Access::QueryOnly);
  const auto caps = handle ? platform::hid::capabilities(handle) : std::nullopt;
  // A collection that cannot be opened or queried is kept.
  if (!caps) return false;
  // Per the HID usage tables, page 0x0D usage 0x0E is device configuration, page 0x01 usage 0x02
  // is mouse, and page 0x0D usage 0x02 is pen.
  const bool configuration = is_pair(*caps, 0x0D, 0x0E);
  const bool mouse = is_pair(*caps, 0x01, 0x02);
  const bool pen = is_pair(*caps, 0x0D, 0x02);
  const bool hid_mouse = description_within(description, kHidMouseText);
  // On class-1 devices with 3 collections, a configuration collection is wrong, and so is a mouse
  // lacking the HID mouse description. With 4 collections only a configuration collection is
  // wrong; with any other count nothing is.
  if (device.class1)
    return (device.collection_count == 3 && (configuration || (mouse && !hid_mouse))) ||
           (device.collection_count == 4 && configuration);
  // On other devices, a configuration collection is kept outright when the OS accepts
  // configuration collections.
  if (configuration && os.accepts_configuration()) return false;
  return (configuration && !description_within(description, kInputConfigurationText)) ||
         (pen && description_within(description, kInputConfigurationText) && !os.accepts_configuration()) ||
         (mouse && !hid_mouse);
}

bool names_filter_driver_file(const fs::path& inf) {
  const auto keys = platform::profile::section_keys(inf, L"SourceDisksFiles");
  if (!keys) return false;
  return std::any_of(keys->begin(), keys->end(), [](const std::wstring& key) {
    std::string name(key.begin(), key.end());
    return to_lower(name) == "capfilt.sys";
  });
}

void remove_filter_driver_packages() {
  const fs::path inf_folder = devices::system_root() / "Inf";
  bool any_oem_inf = false;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(inf_folder, error)) {
    const std::string name = entry.path().filename().string();
    const std::string lower = to_lower(name);
    // Only files named oem*.inf, in any case, are examined.
    if (!lower.starts_with("oem") || !lower.ends_with(".inf")) continue;
    any_oem_inf = true;
    // A failed uninstall is traced and the walk goes on to the next file.
    if (names_filter_driver_file(entry.path()) && !devices::uninstall_oem_inf(name, true))
      trace("uninstalling %s failed", name.c_str());
  }
  // The driver file is deleted once any oem*.inf exists, whether or not one of them named it;
  // errors go to error_code and are not reported.
  if (any_oem_inf) fs::remove(devices::system_root() / "System32" / "Drivers" / "capfilt.sys", error);
}

// The controller's USB instance id, from the parent of its collection; kept in
// the record as the text RestartPCTDevice looks for.
std::string_view restart_match_text(ControllerRecord& record) {
  if (record.restart_match_text.empty()) {
    // An empty result, such as no parent being found, leaves the cache empty, so it is derived
    // again on the next call.
    const std::string collection = instance_id_from_path(record.device_path.view(), "HID");
    if (const auto usb = devices::parent(collection)) record.restart_match_text.assign(to_upper(*usb));
  }
  return record.restart_match_text.view();
}

}  // namespace

int RemoveDevice(std::string_view instance_id) {
  if (instance_id.empty()) return 0;
  // Returns 1 even when removal fails; only the trace records the failure.
  if (!devices::remove(instance_id)) trace("removing %.*s failed", static_cast<int>(instance_id.size()), instance_id.data());
  return 1;
}

void RescanHardware() {
  if (!devices::reenumerate_root()) trace("re-enumeration failed");
}

std::optional<std::vector<devices::Interface>> pct_usb_interfaces() {
  auto interfaces = devices::list_interfaces(devices::kUsbDeviceInterfaceClass);
  if (!interfaces) return std::nullopt;
  std::vector<devices::Interface> out;
  for (auto& iface : *interfaces) {
    const auto ids = devices::hardware_ids(iface.instance_id);
    // Only the first hardware id decides; an interface with no ids is skipped.
    if (ids && !ids->empty() && names_vendor(ids->front())) out.push_back(std::move(iface));
  }
  return out;
}

int RemoveUSBDevice() {
  if (const auto usb = pct_usb_interfaces())
    for (const auto& iface : *usb) RemoveDevice(iface.instance_id);
  RescanHardware();
  return 1;
}

int HardwareControl(std::string_view instance_id, HardwareState state) {
  using devices::Scope;
  using devices::StateChange;
  // The cast depends on HardwareState's numbers matching StateChange's.
  const auto change = static_cast<StateChange>(state);
  // Enable also acts globally before the config-specific change; Disable and PropertyChange act
  // only config-specifically.
  if (state == HardwareState::Enable) devices::change_state(instance_id, change, Scope::Global);
  devices::change_state(instance_id, change, Scope::ConfigSpecific);
  return 1;
}

int CheckHardwareDesc() {
  const auto interfaces = devices::list_interfaces(devices::kHidInterfaceClass);
  // A failed listing reports 1, the same as finding nothing wrong.
  if (!interfaces) return 1;
  const OsInfo os{os_code(), server_edition()};
  for (const auto& iface : *interfaces) {
    const std::string upper_path = to_upper(iface.path);
    if (upper_path.find("VID_2575") == std::string::npos) continue;
    PhysicalDevice* device = entry_containing(unique_id(upper_path));
    // A vendor collection with no physical entry stops the walk with 0, and nothing is removed.
    if (device == nullptr) return 0;
    // The class-1 flag is refreshed on the entry before wrong_driver reads it.
    device->class1 = class1_flag(*device);
    if (!wrong_driver(iface, *device, os)) continue;
    RemoveDevice(iface.instance_id);
    // Only the first wrong collection is handled per call; the walk stops here.
    RescanHardware();
    return 0;
  }
  return 1;
}

std::string instance_id_from_path(std::string_view interface_path, std::string_view prefix) {
  const std::string upper = to_upper(interface_path);
  const auto start = upper.find(to_upper(prefix));
  // The "{" is searched for from the prefix onward, so a brace before the prefix does not count.
  const auto brace = upper.find('{', start == std::string::npos ? 0 : start);
  if (start == std::string::npos || brace == std::string::npos) return {};
  const auto end = upper.rfind('#', brace);
  // Rejects a path whose last "#" before the brace lies ahead of the prefix.
  if (end == std::string::npos || end < start) return {};
  std::string id = upper.substr(start, end - start);
  std::replace(id.begin(), id.end(), '#', '\\');
  return id;
}

}  // namespace caplib

using namespace caplib;

extern "C" {

int RescanAllDevice(void) {
  RescanHardware();
  return 1;
}

int RemoveALLPCTMouseDriver(void) {
  remove_filter_driver_packages();
  RemoveUSBDevice();
  return 1;
}

int RestartPCTDevice(int index) {
  ControllerRecord* record = controller(index);
  if (record == nullptr) return 0;
  const std::string match(restart_match_text(*record));
  const auto usb = pct_usb_interfaces();
  if (match.empty() || !usb) return 0;
  for (const auto& iface : *usb) {
    const std::string instance = instance_id_from_path(iface.path, "USB");
    // The cached parent id has to occur as a substring of the USB instance id.
    if (instance.find(match) == std::string::npos) continue;
    HardwareControl(instance, HardwareState::Disable);
    // Only the first match is cycled: disabled, then enabled again after a 2-second pause.
    platform::os::sleep_ms(kRestartPauseMs);
    HardwareControl(instance, HardwareState::Enable);
    return 1;
  }
  return 0;
}

int GetCurrUSBStatus(int n) {
  const auto usb = pct_usb_interfaces();
  if (!usb) return -1;
  // Only the low 8 bits of n select the position in the vendor USB list.
  const std::size_t position = static_cast<std::size_t>(n & 0xFF);
  if (position >= usb->size()) return 0;
  const auto node = devices::node_status((*usb)[position].instance_id);
  switch (node.result) {
    case devices::CmResult::Success:
      // Results: disabled gives 0, started gives 1, another problem gives -1, present but not
      // started gives 3, and a missing node or value gives 2. Any other result gives -1.
      if ((node.status & devices::kHasProblem) && node.problem == devices::kProblemDisabled) return 0;
      if (node.status & devices::kStarted) return 1;
      if (node.status & (devices::kHasProblem | devices::kPrivateProblem)) return -1;
      return 3;
    case devices::CmResult::NoSuchDevnode:
    case devices::CmResult::NoSuchValue: return 2;
    default: return -1;
  }
}

}  // extern "C"
