// SetupAPI device information sets: interface lists with their detail paths,
// single devices by instance id, and their registry properties.
#pragma once
#include <windows.h>
#include <cfgmgr32.h>
#include <setupapi.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::win32 {

class DeviceInfoSet {
 public:
  explicit DeviceInfoSet(HDEVINFO set) : set_(set) {}
  ~DeviceInfoSet() {
    if (valid()) SetupDiDestroyDeviceInfoList(set_);
  }
  DeviceInfoSet(const DeviceInfoSet&) = delete;
  DeviceInfoSet& operator=(const DeviceInfoSet&) = delete;
  bool valid() const { return set_ != INVALID_HANDLE_VALUE; }
  HDEVINFO get() const { return set_; }

 private:
  HDEVINFO set_;
};

// A device interface: its detail path and the device that exposes it.
struct InterfaceEntry {
  std::string path;
  SP_DEVINFO_DATA device{};
};

// Present interfaces of a class, in the system's order; nullopt when the list cannot be made.
std::optional<std::vector<InterfaceEntry>> present_interfaces(const DeviceInfoSet& set, const GUID& interface_class);

std::string instance_id(const DeviceInfoSet& set, SP_DEVINFO_DATA& device);
// A string (REG_SZ) or multi-string (REG_MULTI_SZ) registry property.
std::optional<std::vector<std::string>> property(const DeviceInfoSet& set, SP_DEVINFO_DATA& device, DWORD which);

// A set holding the one device with the instance id.
class OpenedDevice {
 public:
  explicit OpenedDevice(std::string_view instance);
  bool found() const { return found_; }
  const DeviceInfoSet& set() const { return set_; }
  SP_DEVINFO_DATA& device() { return device_; }

 private:
  DeviceInfoSet set_;
  SP_DEVINFO_DATA device_{};
  bool found_ = false;
};

}  // namespace platform::win32
