// Report exchanges with a controller of the simulated machine, made as any
// program on the machine makes them: through the collection's HID interface,
// so that its faults, its unplugging and the event log apply.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace velmora_hidbus {

class MachineCollection {
 public:
  MachineCollection(std::string device_id, int collection) : device_id_(std::move(device_id)), collection_(collection) {}

  // 0, or -errno as the kernel gives it: ENODEV once the collection is gone,
  // EPIPE when the controller refuses the report (a stall on the wire).
  int set_feature(std::span<const std::uint8_t> report) const;
  int get_feature(std::span<std::uint8_t> report) const;
  std::optional<std::u16string> indexed_string(int index) const;

 private:
  template <class Exchange>
  int exchange(Exchange&& body) const;

  std::string device_id_;
  int collection_;
};

}  // namespace velmora_hidbus
