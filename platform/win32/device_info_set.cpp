/*
 * Reads SetupAPI device information sets: a class's interfaces with their detail paths and owning
 * devices, a device's instance id, and its string registry properties. Each function works on a
 * set the caller has made. OpenedDevice builds an empty list and opens the one device into it, so
 * the same functions can be used on it.
 */
#include "device_info_set.h"

#include <cwchar>

#include "wide_text.h"

namespace platform::win32 {

std::optional<std::vector<InterfaceEntry>> present_interfaces(const DeviceInfoSet& set, const GUID& interface_class) {
  if (!set.valid()) return std::nullopt;
  std::vector<InterfaceEntry> entries;
  SP_DEVICE_INTERFACE_DATA data{};
  data.cbSize = sizeof data;
  for (DWORD index = 0; SetupDiEnumDeviceInterfaces(set.get(), nullptr, &interface_class, index, &data); ++index) {
    DWORD size = 0;
    // This first call only learns the detail size; it is expected to fail for lack of a buffer.
    SetupDiGetDeviceInterfaceDetailW(set.get(), &data, nullptr, 0, &size, nullptr);
    // An interface whose detail size cannot be learned is skipped, and the rest of the list is
    // still returned.
    if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) continue;
    std::vector<std::uint8_t> buffer(size);
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
    // cbSize must be the fixed struct size, not the buffer's size, or the call refuses the buffer.
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
    InterfaceEntry entry;
    entry.device.cbSize = sizeof entry.device;
    if (!SetupDiGetDeviceInterfaceDetailW(set.get(), &data, detail, size, nullptr, &entry.device)) continue;
    entry.path = utf8(detail->DevicePath);
    entries.push_back(std::move(entry));
  }
  // The loop ends when enumeration fails. Only ERROR_NO_MORE_ITEMS means the end was reached; any
  // other error discards the list.
  if (GetLastError() != ERROR_NO_MORE_ITEMS) return std::nullopt;
  return entries;
}

std::string instance_id(const DeviceInfoSet& set, SP_DEVINFO_DATA& device) {
  wchar_t id[MAX_DEVICE_ID_LEN + 1] = {};
  // An empty string means the id could not be read.
  if (!SetupDiGetDeviceInstanceIdW(set.get(), &device, id, MAX_DEVICE_ID_LEN + 1, nullptr)) return {};
  return utf8(id);
}

std::optional<std::vector<std::string>> property(const DeviceInfoSet& set, SP_DEVINFO_DATA& device, DWORD which) {
  DWORD type = 0, size = 0;
  SetupDiGetDeviceRegistryPropertyW(set.get(), &device, which, &type, nullptr, 0, &size);
  if (size == 0 || (type != REG_SZ && type != REG_MULTI_SZ)) return std::nullopt;
  // Two extra zeroed wide characters guarantee terminators for the walk below, even if the stored
  // value lacks them. For example, 10 bytes gives 5 + 2 = 7 characters.
  std::wstring buffer(size / sizeof(wchar_t) + 2, L'\0');
  if (!SetupDiGetDeviceRegistryPropertyW(set.get(), &device, which, &type, reinterpret_cast<BYTE*>(buffer.data()),
                                         size, nullptr))
    return std::nullopt;
  std::vector<std::string> strings;
  // Each string ends in a nul and an empty string ends the list. For REG_SZ only the first string
  // is taken.
  for (const wchar_t* s = buffer.c_str(); *s; s += std::wcslen(s) + 1) {
    strings.push_back(utf8(s));
    if (type == REG_SZ) break;
  }
  // An empty REG_SZ still yields one empty string, while an empty multi-string yields an empty
  // vector.
  if (type == REG_SZ && strings.empty()) strings.emplace_back();
  return strings;
}

OpenedDevice::OpenedDevice(std::string_view instance) : set_(SetupDiCreateDeviceInfoList(nullptr, nullptr)) {
  device_.cbSize = sizeof device_;
  // found_ is false both when the list cannot be made and when the instance id is unknown.
  found_ = set_.valid() && SetupDiOpenDeviceInfoW(set_.get(), wide(instance).c_str(), nullptr, 0, &device_);
}

}  // namespace platform::win32
