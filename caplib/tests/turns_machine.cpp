#include "turns_machine.h"

#include "caplib/caplib.h"
#include "controller_table.h"

namespace caplib_test {

void TurnsMachine::SetUp() {
  MachineTest::SetUp();
  InitialPCTReslib(0, 1);
  ASSERT_EQ(caplib::controller(0)->protocol_class, 1);
  if (GetCurrAllParamasReg(0) == 0) {
    ASSERT_EQ(GetCurrAllParamasFlash(0), 1);
  }
  SendCurrDisplayNum(0);  // whose result says nothing when the number is 0
  mark_events();
}

}  // namespace caplib_test
