// USB string descriptors read through usbfs, which hidraw does not offer.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace platform::linux_hid {

// String descriptor `index` of the device behind a usbfs node, in the
// device's first language; nullopt when the node cannot be opened or the
// device has no such string.
std::optional<std::u16string> usb_string(const std::filesystem::path& usbfs_node, int index);

}  // namespace platform::linux_hid
