// The hidraw nodes of the machine as sysfs describes them; reading them opens
// no device node.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "report_descriptor.h"

namespace platform::linux_hid {

struct HidrawNode {
  int number = 0;                     // N of /dev/hidrawN
  std::filesystem::path device_node;  // /dev/hidrawN
  std::filesystem::path sysfs_dir;    // the node's own sysfs directory
  std::uint16_t vendor_id = 0, product_id = 0, version = 0;
  // The USB device's port path ("1-1.2") and the node's interface; the HID
  // device's name when the node is not on USB.
  std::string port_path;
  int interface_number = 0;
  int interface_count = 1;
  std::filesystem::path usbfs_node;  // /dev/bus/usb/BBB/DDD; empty when not on USB
  std::vector<TopLevelCollection> collections;
};

// The nodes in number order, each with a readable, well-formed report
// descriptor; nullopt when the hidraw class cannot be read. `sys` is the
// sysfs root.
std::optional<std::vector<HidrawNode>> hidraw_nodes(const std::filesystem::path& sys = "/sys");

}  // namespace platform::linux_hid
