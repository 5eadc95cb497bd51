// One HID interface per top-level collection of each hidraw node, named as
// Windows names them, because the libraries above parse these names.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "hidraw_nodes.h"

namespace platform::linux_hid {

struct HidInterface {
  std::string path;      // \\?\HID#VID_2575&PID_0101&COL01#7&1A2B3C4D&0&0000#{4d1e55b2-...}
  std::string pdo_name;  // \Device\0000XXYY: the node's number and the collection's index
  std::shared_ptr<const HidrawNode> node;
  std::size_t collection = 0;

  const TopLevelCollection& top_level() const { return node->collections[collection]; }
};

// The interfaces of the nodes, node by node and collection by collection.
// "&MI_nn" names the USB interface of a device with several, "&COLnn" the
// collection of a node with several; the instance part starts with a hash of
// the USB port path, so that every collection of one controller shares it and
// it stays the same across replugs into the same port.
std::vector<HidInterface> hid_interfaces(std::vector<HidrawNode> nodes);

}  // namespace platform::linux_hid
