/*
 * Builds, for each hidraw node, one interface per top-level collection, with a Windows-style
 * interface path and PDO name. Each node is moved into a shared pointer, so every interface of
 * that node points to the same parsed node and reads its own collection by index. A path carries
 * the vendor and product ids, optional "&MI_" and "&COL" parts, and an instance part made of a
 * hash of the port path and the collection index.
 */
#include "hid_interfaces.h"

#include <cstdio>

namespace platform::linux_hid {
namespace {

constexpr const char* kHidInterfaceClass = "{4d1e55b2-f16f-11cf-88cb-001111000030}";

// FNV-1a: a stable 32-bit hash with no dependence on the process.
std::uint32_t port_hash(const std::string& port_path) {
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : port_path) hash = (hash ^ c) * 16777619u;
  return hash;
}

std::string interface_path(const HidrawNode& node, std::size_t collection) {
  char text[160];
  int n = std::snprintf(text, sizeof text, "\\\\?\\HID#VID_%04X&PID_%04X", node.vendor_id, node.product_id);
  // "&COL" numbers collections from 01, while the trailing instance field counts from 0:
  // collection 1 of a two-collection node gives "&COL02" and "...&0001".
  if (node.interface_count > 1) n += std::snprintf(text + n, sizeof text - n, "&MI_%02X", node.interface_number & 0xFF);
  if (node.collections.size() > 1)
    n += std::snprintf(text + n, sizeof text - n, "&COL%02d", static_cast<int>(collection + 1));
  std::snprintf(text + n, sizeof text - n, "#7&%08X&0&%04X#%s", port_hash(node.port_path),
                static_cast<unsigned>(collection), kHidInterfaceClass);
  return text;
}

std::string pdo_name(const HidrawNode& node, std::size_t collection) {
  char text[32];
  // The node number sits above the collection's low byte: collection 1 of hidraw3 gives
  // "\Device\00000301".
  std::snprintf(text, sizeof text, "\\Device\\%08x", (static_cast<unsigned>(node.number) << 8) | static_cast<unsigned>(collection & 0xFF));
  return text;
}

}  // namespace

std::vector<HidInterface> hid_interfaces(std::vector<HidrawNode> nodes) {
  std::vector<HidInterface> interfaces;
  for (auto& node : nodes) {
    auto shared = std::make_shared<const HidrawNode>(std::move(node));
    for (std::size_t i = 0; i < shared->collections.size(); ++i)
      interfaces.push_back({interface_path(*shared, i), pdo_name(*shared, i), shared, i});
  }
  return interfaces;
}

}  // namespace platform::linux_hid
