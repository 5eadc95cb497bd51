// The machine's PCT controllers on the testbed's bus, kept in step with the
// machine: a controller plugged in appears, one unplugged leaves.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "bus_controller.h"

namespace velmora_hidbus {

class MachineBus {
 public:
  MachineBus(UMockdevTestbed* testbed, Layout layout) : testbed_(testbed), layout_(layout) {}

  // Adds the attached controllers that are not on the bus and removes the
  // ones that left the machine's bus; says on stderr what it cannot add.
  void follow_machine();

 private:
  UMockdevTestbed* testbed_;
  Layout layout_;
  BusNumbers numbers_;
  std::map<std::string, std::unique_ptr<BusController>> controllers_;
};

}  // namespace velmora_hidbus
