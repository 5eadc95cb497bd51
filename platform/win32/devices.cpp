// Device and interface lists and the devices' registry properties, through SetupAPI.
#include <windows.h>
#include <cfgmgr32.h>
#include <setupapi.h>

#include "device_info_set.h"
#include "platform/devices.h"
#include "wide_text.h"

namespace platform::devices {
namespace {

// Returns the first value of a string property. It gives nullopt when the device is not found, the
// property is missing or not a string, or the list is empty.
std::optional<std::string> first_property(std::string_view instance_id, DWORD which) {
  win32::OpenedDevice opened(instance_id);
  if (!opened.found()) return std::nullopt;
  const auto values = win32::property(opened.set(), opened.device(), which);
  if (!values || values->empty()) return std::nullopt;
  return values->front();
}

}  // namespace

// This backend always reports SetupAPI as available.
bool setup_available() { return true; }

std::optional<std::vector<Interface>> list_interfaces(std::string_view interface_class) {
  // Text that does not parse as a GUID fails before any set is made.
  const auto guid = win32::guid_from_text(interface_class);
  if (!guid) return std::nullopt;
  // The set holds present devices that expose interfaces of this class. Its validity is checked
  // inside present_interfaces.
  const win32::DeviceInfoSet set(SetupDiGetClassDevsW(&*guid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE));
  auto entries = win32::present_interfaces(set, *guid);
  if (!entries) return std::nullopt;
  std::vector<Interface> interfaces;
  // An interface whose instance id cannot be read is kept with an empty id.
  for (auto& entry : *entries) interfaces.push_back({entry.path, win32::instance_id(set, entry.device)});
  return interfaces;
}

std::optional<std::vector<Device>> list_devices(std::string_view device_class, bool present_only) {
  std::optional<GUID> guid;
  // An empty class means all classes. Non-empty text that does not parse as a GUID gives nullopt.
  if (!device_class.empty() && !(guid = win32::guid_from_text(device_class))) return std::nullopt;
  // An empty class with present_only gives DIGCF_PRESENT | DIGCF_ALLCLASSES. A GUID without
  // present_only gives 0, which means every device of that class, present or not.
  const DWORD flags = (present_only ? DIGCF_PRESENT : 0) | (guid ? 0 : DIGCF_ALLCLASSES);
  const win32::DeviceInfoSet set(SetupDiGetClassDevsW(guid ? &*guid : nullptr, nullptr, nullptr, flags));
  if (!set.valid()) return std::nullopt;
  std::vector<Device> devices;
  SP_DEVINFO_DATA data{};
  data.cbSize = sizeof data;
  // The same data struct is reused for each index; its cbSize stays set.
  for (DWORD index = 0; SetupDiEnumDeviceInfo(set.get(), index, &data); ++index)
    devices.push_back({win32::instance_id(set, data), win32::guid_text(data.ClassGuid)});
  // As with interfaces, only ERROR_NO_MORE_ITEMS marks a complete list.
  if (GetLastError() != ERROR_NO_MORE_ITEMS) return std::nullopt;
  return devices;
}

std::optional<std::string> description(std::string_view instance_id) {
  return first_property(instance_id, SPDRP_DEVICEDESC);
}

std::optional<std::vector<std::string>> hardware_ids(std::string_view instance_id) {
  win32::OpenedDevice opened(instance_id);
  if (!opened.found()) return std::nullopt;
  // Returns the whole multi-string list, unlike description and pdo_name, which keep only the
  // first value.
  return win32::property(opened.set(), opened.device(), SPDRP_HARDWAREID);
}

std::optional<std::string> pdo_name(std::string_view instance_id) {
  return first_property(instance_id, SPDRP_PHYSICAL_DEVICE_OBJECT_NAME);
}

std::optional<std::string> parent(std::string_view instance_id) {
  std::wstring id = win32::wide(instance_id);
  DEVINST node = 0, parent_node = 0;
  // Any failure, whether locating the node or finding its parent, gives nullopt.
  if (CM_Locate_DevNodeW(&node, id.data(), CM_LOCATE_DEVNODE_NORMAL) != CR_SUCCESS ||
      CM_Get_Parent(&parent_node, node, 0) != CR_SUCCESS)
    return std::nullopt;
  // The buffer holds the longest device id plus its terminator.
  wchar_t parent_id[MAX_DEVICE_ID_LEN + 1] = {};
  if (CM_Get_Device_IDW(parent_node, parent_id, MAX_DEVICE_ID_LEN + 1, 0) != CR_SUCCESS) return std::nullopt;
  return win32::utf8(parent_id);
}

}  // namespace platform::devices
