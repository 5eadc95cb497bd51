// A GET_DESCRIPTOR control request on the default pipe: string 0 lists the
// language ids, the string itself comes in the first of them.
#include "usb_string.h"

#include <fcntl.h>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace platform::linux_hid {
namespace {

// Standard request, device-to-host, addressed to the device.
constexpr std::uint8_t kDeviceToHost = 0x80;
constexpr std::uint8_t kGetDescriptor = 0x06;
constexpr std::uint8_t kStringDescriptor = 0x03;
// Used when string 0 cannot be read or lists no language.
constexpr std::uint16_t kEnglishUs = 0x0409;
constexpr unsigned kTimeoutMs = 1000;

class UsbfsNode {
 public:
  // A failed open leaves fd_ negative, which valid() reports and the destructor skips.
  explicit UsbfsNode(const std::filesystem::path& node) : fd_(::open(node.c_str(), O_RDWR | O_CLOEXEC)) {}
  ~UsbfsNode() {
    if (fd_ >= 0) ::close(fd_);
  }
  UsbfsNode(const UsbfsNode&) = delete;
  UsbfsNode& operator=(const UsbfsNode&) = delete;
  bool valid() const { return fd_ >= 0; }

  // The descriptor's bytes after its two-byte header; nullopt on failure.
  std::optional<std::vector<std::uint8_t>> string_descriptor(int index, std::uint16_t language) const {
    // 255 bytes is the most a descriptor's one-byte length field can state.
    std::array<std::uint8_t, 255> buffer{};
    usbdevfs_ctrltransfer transfer{};
    transfer.bRequestType = kDeviceToHost;
    transfer.bRequest = kGetDescriptor;
    // The descriptor type goes in the high byte and the index in the low byte, so string 3 gives
    // 0x0303.
    transfer.wValue = static_cast<std::uint16_t>(kStringDescriptor << 8 | (index & 0xFF));
    transfer.wIndex = language;
    transfer.wLength = buffer.size();
    transfer.timeout = kTimeoutMs;
    transfer.data = buffer.data();
    // Returns the number of bytes transferred, or a negative value on error.
    const int got = ::ioctl(fd_, USBDEVFS_CONTROL, &transfer);
    if (got < 2 || buffer[1] != kStringDescriptor) return std::nullopt;
    // Takes the smaller of the descriptor's own length byte and the bytes received, so a short
    // transfer is never read past its end.
    const std::size_t length = std::min<std::size_t>(buffer[0], static_cast<std::size_t>(got));
    if (length < 2) return std::nullopt;
    return std::vector<std::uint8_t>(buffer.begin() + 2, buffer.begin() + length);
  }

 private:
  int fd_;
};

}  // namespace

std::optional<std::u16string> usb_string(const std::filesystem::path& usbfs_node, int index) {
  // Index 0 is the language list, not a string, and the index must fit the low byte of wValue.
  if (usbfs_node.empty() || index < 1 || index > 0xFF) return std::nullopt;
  const UsbfsNode node(usbfs_node);
  if (!node.valid()) return std::nullopt;
  // String 0, asked for with language 0, holds the supported language ids, two little-endian bytes
  // each.
  const auto languages = node.string_descriptor(0, 0);
  // Takes the first listed id: bytes 09 04 give 0x0409.
  const std::uint16_t language =
      languages && languages->size() >= 2 ? static_cast<std::uint16_t>((*languages)[0] | (*languages)[1] << 8) : kEnglishUs;
  const auto bytes = node.string_descriptor(index, language);
  if (!bytes) return std::nullopt;
  std::u16string text;
  // The descriptor text is UTF-16LE, and a trailing odd byte is dropped.
  for (std::size_t i = 0; i + 1 < bytes->size(); i += 2) text.push_back(static_cast<char16_t>((*bytes)[i] | (*bytes)[i + 1] << 8));
  return text;
}

}  // namespace platform::linux_hid
