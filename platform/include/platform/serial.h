// Serial (COM) ports: the ports of the machine, and byte exchange on one.
// A port is held only while a Port is open: other programs can use it
// between exchanges.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform::serial {

enum class Parity : std::uint8_t { None, Odd, Even };

// Line settings a port is opened with; the default is 9600 baud, 8 data
// bits, no parity, one stop bit, no flow control, DTR and RTS raised (which
// power many serial controllers).
struct LineSettings {
  std::uint32_t baud = 9600;
  std::uint8_t data_bits = 8;
  Parity parity = Parity::None;
  std::uint8_t stop_bits = 1;
  bool operator==(const LineSettings&) const = default;
};

// An open port, held exclusively until the Port is destroyed or reset.
class Port {
 public:
  struct Handle;
  Port();
  Port(std::string name, std::unique_ptr<Handle> handle);
  Port(Port&&) noexcept;
  Port& operator=(Port&&) noexcept;
  ~Port();
  bool valid() const { return !name_.empty(); }
  explicit operator bool() const { return valid(); }
  const std::string& name() const { return name_; }
  Handle* handle() const { return handle_.get(); }

 private:
  std::string name_;
  std::unique_ptr<Handle> handle_;
};

// Present ports by name ("COM1", ...), in the machine's order.
std::vector<std::string> ports();
// Opens a port with the line settings; empty Port when there is no such port,
// or another program holds it.
Port open(const std::string& name, const LineSettings& line = {});
bool write(const Port& port, std::span<const std::uint8_t> bytes);
// The bytes that arrived, at most max_bytes; empty when the far side is silent.
std::vector<std::uint8_t> read(const Port& port, std::size_t max_bytes);

}  // namespace platform::serial
