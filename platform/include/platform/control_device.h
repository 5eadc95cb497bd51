// The drivers' control devices (\\.\CapFiltCtl, \\.\PanelCtl, \\.\ResFiltCtl).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::control_device {

class Handle {
 public:
  Handle() = default;
  explicit Handle(std::string name) : name_(std::move(name)) {}
  bool valid() const { return !name_.empty(); }
  explicit operator bool() const { return valid(); }
  const std::string& name() const { return name_; }
  void close() { name_.clear(); }

 private:
  std::string name_;
};

// Whether the platform has the maker's kernel drivers at all; without them
// (Linux) no control device ever opens.
bool available();

// Empty handle when the device does not exist (its driver is not installed).
Handle open(const std::string& name);

struct Reply {
  bool ok = false;
  std::vector<std::uint8_t> output;  // bytes returned
};
// Sends a control request; output_size is the caller's output buffer size.
Reply request(const Handle& handle, std::uint32_t code, std::span<const std::uint8_t> input, std::size_t output_size);

}  // namespace platform::control_device
