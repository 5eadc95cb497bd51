// Walks /sys/class/hidraw: each node's `device` link leads to its HID device
// (report_descriptor, HID_ID), whose parents are the USB interface and the
// USB device.
#include "hidraw_nodes.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace platform::linux_hid {
namespace {

namespace fs = std::filesystem;

// Binary mode, so report_descriptor's bytes come through unchanged; nullopt only when the file
// cannot be opened.
std::optional<std::string> read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// sysfs values end in a newline, which from_chars stops at: "0101\n" in base 16 gives 257. At
// least one digit is required, or the result is nullopt.
std::optional<unsigned long> read_number(const fs::path& file, int base) {
  const auto text = read_text(file);
  if (!text) return std::nullopt;
  const char* first = text->data();
  const char* last = first + text->size();
  while (first < last && *first == ' ') ++first;
  unsigned long value = 0;
  const auto [end, error] = std::from_chars(first, last, value, base);
  if (error != std::errc() || end == first) return std::nullopt;
  return value;
}

// A property of a sysfs uevent file ("HID_ID" gives "0003:00002575:00000101").
std::optional<std::string> uevent_property(const fs::path& dir, std::string_view key) {
  std::istringstream lines(read_text(dir / "uevent").value_or(""));
  for (std::string line; std::getline(lines, line);)
    if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=') return line.substr(key.size() + 1);
  return std::nullopt;
}

// Where a sysfs link leads, as a path under the same root.
std::optional<fs::path> follow(const fs::path& link) {
  std::error_code ec;
  const fs::path target = fs::read_symlink(link, ec);
  if (ec) return std::nullopt;
  // Relative targets are resolved against the link's directory, and only lexically, so the result
  // stays under the given sysfs root instead of the real /sys.
  const fs::path normal = (target.is_absolute() ? target : link.parent_path() / target).lexically_normal();
  return normal.has_filename() ? normal : normal.parent_path();  // "../../" ends in a separator
}

bool parse_hid_id(const std::string& id, HidrawNode& node) {
  unsigned bus = 0, vendor = 0, product = 0;
  // "0003:00002575:00000101" gives bus 3, which is not kept, vendor 0x2575 and product 0x0101,
  // each cut to 16 bits.
  if (std::sscanf(id.c_str(), "%x:%x:%x", &bus, &vendor, &product) != 3) return false;
  node.vendor_id = static_cast<std::uint16_t>(vendor);
  node.product_id = static_cast<std::uint16_t>(product);
  return true;
}

// The USB side of a HID device: its interface is the parent, the USB device the grandparent.
void read_usb_parents(const fs::path& hid_dir, HidrawNode& node) {
  const fs::path interface = hid_dir.parent_path();
  const fs::path device = interface.parent_path();
  const auto interface_number = read_number(interface / "bInterfaceNumber", 16);
  // The node counts as USB only when the parent has bInterfaceNumber and the grandparent has
  // idVendor; otherwise the port path is the HID device's own directory name, and the USB fields
  // keep their defaults, with usbfs_node left empty.
  if (!interface_number || !fs::exists(device / "idVendor")) {
    node.port_path = hid_dir.filename().string();
    return;
  }
  node.port_path = device.filename().string();
  node.interface_number = static_cast<int>(*interface_number);
  // bNumInterfaces is decimal in sysfs, while bInterfaceNumber and bcdDevice are hex.
  node.interface_count = static_cast<int>(read_number(device / "bNumInterfaces", 10).value_or(1));
  node.version = static_cast<std::uint16_t>(read_number(device / "bcdDevice", 16).value_or(0));
  // DEVNAME is relative to /dev, e.g. "bus/usb/001/005".
  if (const auto name = uevent_property(device, "DEVNAME")) node.usbfs_node = fs::path("/dev") / *name;
}

std::optional<HidrawNode> read_node(const fs::path& class_entry, int number) {
  const auto node_dir = follow(class_entry);
  // The class entry leads to the node's own directory, and that directory's "device" link leads to
  // the HID device.
  const auto hid_dir = node_dir ? follow(*node_dir / "device") : std::nullopt;
  if (!hid_dir) return std::nullopt;
  HidrawNode node;
  node.number = number;
  node.sysfs_dir = *node_dir;
  node.device_node = fs::path("/dev") / class_entry.filename();
  const auto hid_id = uevent_property(*hid_dir, "HID_ID");
  if (!hid_id || !parse_hid_id(*hid_id, node)) return std::nullopt;
  const auto descriptor = read_text(*hid_dir / "report_descriptor");
  if (!descriptor) return std::nullopt;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(descriptor->data());
  auto collections = parse_report_descriptor({bytes, descriptor->size()});
  // A node whose descriptor does not parse, or declares no top-level collection, is dropped, so
  // every returned node yields at least one interface.
  if (!collections || collections->empty()) return std::nullopt;
  node.collections = std::move(*collections);
  read_usb_parents(*hid_dir, node);
  return node;
}

}  // namespace

std::optional<std::vector<HidrawNode>> hidraw_nodes(const fs::path& sys) {
  const fs::path class_dir = sys / "class" / "hidraw";
  std::vector<HidrawNode> nodes;
  std::error_code ec;
  // A missing class directory is an empty list rather than a failure; only an error while checking
  // for it gives nullopt.
  if (!fs::exists(class_dir, ec)) return ec ? std::nullopt : std::optional(nodes);
  for (auto it = fs::directory_iterator(class_dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    int number = 0;
    // Parsing starts after "hidraw", and the check below rejects names such as "hidraw", "hidrawX"
    // or "hidraw1a"; min keeps the offset inside short names.
    const auto [end, error] = std::from_chars(name.data() + std::min<std::size_t>(6, name.size()), name.data() + name.size(), number);
    if (!name.starts_with("hidraw") || error != std::errc() || end != name.data() + name.size()) continue;
    if (auto node = read_node(it->path(), number)) nodes.push_back(std::move(*node));
  }
  // An error partway through fails the whole listing instead of returning part of it.
  if (ec) return std::nullopt;
  // Directory order is unspecified, so the nodes are sorted to give number order.
  std::sort(nodes.begin(), nodes.end(), [](const HidrawNode& a, const HidrawNode& b) { return a.number < b.number; });
  return nodes;
}

}  // namespace platform::linux_hid
