/*
 * Forwards feature-report and indexed-string requests to the real HID collection of the machine.
 * Each request reads the hardware tree again, finds the node with this device id and collection,
 * opens its interface for reading and writing, and runs the exchange.
 */
#include "machine_exchange.h"

#include <cerrno>

#include "platform/hid.h"
#include "sim/hardware.h"

namespace velmora_hidbus {

template <class Exchange>
int MachineCollection::exchange(Exchange&& body) const {
  try {
    const auto tree = sim::hardware::tree();
    for (const auto& node : tree->nodes) {
      if (node.device_id != device_id_ || node.collection != collection_) continue;
      const auto device = platform::hid::open(node.interface_path, platform::hid::Access::ReadWrite);
      // -ENODEV means the interface cannot be opened or no node matches. A false result from the
      // exchange gives -EPIPE, and any exception gives -EIO.
      if (!device) return -ENODEV;
      return body(device) ? 0 : -EPIPE;
    }
    return -ENODEV;
  } catch (const std::exception&) {
    return -EIO;
  }
}

int MachineCollection::set_feature(std::span<const std::uint8_t> report) const {
  return exchange([&](const platform::hid::Device& device) { return platform::hid::set_feature(device, report); });
}

int MachineCollection::get_feature(std::span<std::uint8_t> report) const {
  return exchange([&](const platform::hid::Device& device) { return platform::hid::get_feature(device, report); });
}

std::optional<std::u16string> MachineCollection::indexed_string(int index) const {
  std::optional<std::u16string> text;
  // The error code is discarded, so any failure leaves text as nullopt.
  exchange([&](const platform::hid::Device& device) { return (text = platform::hid::indexed_string(device, index)).has_value(); });
  return text;
}

}  // namespace velmora_hidbus
