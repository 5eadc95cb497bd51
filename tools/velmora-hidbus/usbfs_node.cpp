// USBDEVFS_CONTROL with GET_DESCRIPTOR (string): string 0 lists US English,
// the others come from the controller; a string it lacks stalls the pipe.
#include "usbfs_node.h"

#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <vector>

#include "machine_exchange.h"

namespace velmora_hidbus {
namespace {

// bmRequestType for a standard device-to-host request addressed to the device; any other value
// stalls.
constexpr std::uint8_t kDeviceToHost = 0x80;
constexpr std::uint8_t kGetDescriptor = 0x06;
constexpr std::uint8_t kStringDescriptor = 0x03;

// Builds bLength, the descriptor type, then UTF-16 little-endian code units. At most 126 units are
// kept, so bLength is at most 2 + 252 = 254 and fits its byte.
std::vector<std::uint8_t> string_descriptor(const std::u16string& text) {
  std::vector<std::uint8_t> out{0, kStringDescriptor};
  for (char16_t unit : text.substr(0, 126)) {
    out.push_back(static_cast<std::uint8_t>(unit));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  // The length byte is written once the units are in.
  out[0] = static_cast<std::uint8_t>(out.size());
  return out;
}

// Copies the transfer header from the client's memory and answers only string GET_DESCRIPTOR
// requests. Returns the number of bytes written back, or a negative errno; -EPIPE stands for a
// stall.
long control(const MachineCollection& collection, UMockdevIoctlClient* client) {
  IoctlMemory transfer_memory(client, sizeof(usbdevfs_ctrltransfer));
  if (!transfer_memory.valid()) return -EFAULT;
  usbdevfs_ctrltransfer transfer;
  std::memcpy(&transfer, transfer_memory.bytes().data(), sizeof transfer);
  // wValue holds the descriptor type in its high byte and the string index in its low byte.
  const int type = transfer.wValue >> 8, index = transfer.wValue & 0xFF;
  if (transfer.bRequestType != kDeviceToHost || transfer.bRequest != kGetDescriptor || type != kStringDescriptor)
    return -EPIPE;
  std::vector<std::uint8_t> descriptor;
  if (index == 0) {
    // Language list with the single id 0x0409 (US English), little-endian.
    descriptor = {4, kStringDescriptor, 0x09, 0x04};
  } else {
    const auto text = collection.indexed_string(index);
    if (!text) return -EPIPE;
    descriptor = string_descriptor(*text);
  }
  // At most wLength bytes go back. A probe with wLength 2 gets only bLength and the type, and the
  // call returns 2.
  const std::size_t length = std::min<std::size_t>(transfer.wLength, descriptor.size());
  // The data buffer is the client pointer at the transfer's data field, wLength bytes long.
  IoctlMemory data(transfer_memory, offsetof(usbdevfs_ctrltransfer, data), transfer.wLength);
  if (!data.valid()) return -EFAULT;
  std::copy_n(descriptor.begin(), length, data.bytes().begin());
  return static_cast<long>(length);
}

}  // namespace

IoctlAnswer usbfs_answer(std::string device_id, int collection) {
  return [target = MachineCollection(std::move(device_id), collection)](unsigned long request, UMockdevIoctlClient* client) {
    // Any ioctl other than a control transfer is answered as unsupported.
    return request == USBDEVFS_CONTROL ? control(target, client) : -ENOTTY;
  };
}

}  // namespace velmora_hidbus
