// The demo machine for programs that take turns on its class-1 controller
// (controller 0), whose set is in the registry, and whose display number the
// filter driver holds, before any program starts.
#pragma once
#include "velmora_test/machine_test.h"

namespace caplib_test {

class TurnsMachine : public velmora_test::MachineTest {
 protected:
  void SetUp() override;
};

}  // namespace caplib_test
