// One controller of the machine on the testbed's USB bus: its USB device,
// interfaces, HID devices and hidraw nodes, as the kernel lays them out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <umockdev.h>

#include "report_layout.h"

namespace velmora_hidbus {

// How collections map to hidraw nodes: all on one interface, one node (the
// kernel's way for these controllers), or one interface and node each (what
// Wine 8 pairs with its one interface per node).
enum class Layout { Interface, Collection };

struct ControllerDescription {
  std::string device_id;
  std::uint16_t vendor_id = 0, product_id = 0, version = 0;
  // The USB serial number, also the HID devices' unique id; Wine builds its
  // instance ids from it, so that each controller needs its own.
  std::string serial;
  std::vector<CollectionReports> collections;  // with their report ids
};

// Numbers the kernel hands out: USB device numbers, HID device sequence
// numbers and hidraw minors. Minors are not reused, unlike the kernel's:
// umockdev keeps a removed node's entry.
struct BusNumbers {
  int next_device = 2;  // 1 is the root hub
  int next_hid = 1;
  int next_hidraw = 0;
};

class BusController {
 public:
  // Adds the controller at USB port `port` of bus 1, with "add" uevents.
  BusController(UMockdevTestbed* testbed, const ControllerDescription& controller, Layout layout, int port,
                BusNumbers& numbers);
  // Removes it, children first, with "remove" uevents.
  ~BusController();
  BusController(const BusController&) = delete;
  BusController& operator=(const BusController&) = delete;

  const std::string& device_id() const { return device_id_; }

 private:
  void add(const std::string& description);
  void add_interface(const ControllerDescription& controller, int number, std::span<const CollectionReports> collections);

  UMockdevTestbed* testbed_;
  std::string device_id_;
  std::string usb_path_;
  int port_;
  std::vector<std::string> sys_paths_;   // in the order they were added
  std::vector<std::string> dev_nodes_;   // with an ioctl handler
  std::vector<int> hidraw_numbers_;
  BusNumbers& numbers_;
};

}  // namespace velmora_hidbus
