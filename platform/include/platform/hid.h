// HID class services: the interface list, opening a collection, attributes,
// capabilities, feature reports and indexed strings.
//
// Feature reports keep their report id in byte 0 and are at most the
// collection's feature-report length; a longer one fails, as on a real device.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::hid {

struct InterfaceInfo {
  std::string path;      // \\?\HID#VID_2575&PID_0101&COL01#7&2A3B4C5D&0&0000#{4d1e55b2-...}
  std::string pdo_name;  // physical-device-object name, e.g. \Device\0000006b
};

// Present HID interfaces in the platform's order; nullopt when the list cannot be created.
std::optional<std::vector<InterfaceInfo>> list_interfaces();

struct Attributes {
  std::uint16_t vendor_id = 0;
  std::uint16_t product_id = 0;
  std::uint16_t version = 0;
};

struct Capabilities {
  std::uint16_t usage_page = 0;
  std::uint16_t usage = 0;
  std::uint16_t input_report_length = 0;
  std::uint16_t output_report_length = 0;
  std::uint16_t feature_report_length = 0;
};

// An open collection; closes itself. An empty Device is the invalid handle.
class Device {
 public:
  Device() = default;
  explicit Device(std::shared_ptr<void> impl) : impl_(std::move(impl)) {}
  bool valid() const { return impl_ != nullptr; }
  explicit operator bool() const { return valid(); }
  void close() { impl_.reset(); }
  void* impl() const { return impl_.get(); }

 private:
  std::shared_ptr<void> impl_;
};

enum class Access { QueryOnly, ReadWrite };

Device open(const std::string& path, Access access = Access::QueryOnly);
std::optional<Attributes> attributes(const Device& device);
std::optional<Capabilities> capabilities(const Device& device);
bool set_feature(const Device& device, std::span<const std::uint8_t> report);
// report[0] holds the report id on entry; the answer fills the buffer.
bool get_feature(const Device& device, std::span<std::uint8_t> report);
// Indexed string as UTF-16 code units (without terminator); nullopt on failure.
std::optional<std::u16string> indexed_string(const Device& device, int index);

}  // namespace platform::hid
