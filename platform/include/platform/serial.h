// Serial (COM) ports: the ports of the machine, and byte exchange on one.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform::serial {

class Port {
 public:
  Port() = default;
  explicit Port(std::string name) : name_(std::move(name)) {}
  bool valid() const { return !name_.empty(); }
  explicit operator bool() const { return valid(); }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

// Present ports by name ("COM1", ...), in the machine's order.
std::vector<std::string> ports();
// Empty Port when there is no such port.
Port open(const std::string& name);
bool write(const Port& port, std::span<const std::uint8_t> bytes);
// The bytes that arrived, at most max_bytes; empty when the far side is silent.
std::vector<std::uint8_t> read(const Port& port, std::size_t max_bytes);

}  // namespace platform::serial
