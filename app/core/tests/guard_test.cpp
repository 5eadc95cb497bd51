// Every guarded function answers a bad index or a panel that does not open
// with its failure value, without entering the service bracket.
#include <gtest/gtest.h>

#include <functional>

#include "ResAccess.h"
#include "res_machine.h"
#include "sim/hardware.h"

namespace {

// One guarded call: its name for failure messages, the call on a given index, and the value it
// must give on failure, widened to long so that every function's result compares alike.
struct Case {
  const char* name;
  std::function<long(int)> call;
  long failure;
};

// Failure values differ by function. Most getters give -1. Setters, the right-click count, auto
// HID and right count unit give 0. The EEPROM, auto-sense and firmware calls give 1.
const Case kCases[] = {
    {"GetReportModeByIndex", [](int i) { return long{GetReportModeByIndex(i)}; }, -1},
    {"SetReportModeByIndex", [](int i) { return long{SetReportModeByIndex(i, 1)}; }, 0},
    {"GetRightClickCountByIndex", [](int i) { return long{GetRightClickCountByIndex(i)}; }, 0},
    {"SetRightClickCountByIndex", [](int i) { return long{SetRightClickCountByIndex(i, 9)}; }, 0},
    {"GetAutoSetHidModeByIndex", [](int i) { return long{GetAutoSetHidModeByIndex(i)}; }, 0},
    {"GetRightCountUnitByIndex", [](int i) { return long(GetRightCountUnitByIndex(i)); }, 0},
    {"GetReportIDByIndex", [](int i) { return long{GetReportIDByIndex(i)}; }, -1},
    {"SetReportIDByIndex", [](int i) { return long{SetReportIDByIndex(i, 3)}; }, 0},
    {"GetRotationByIndex", [](int i) { return long{GetRotationByIndex(i)}; }, -1},
    {"SetRotationByIndex", [](int i) { return long{SetRotationByIndex(i, 1)}; }, 0},
    {"GetScreenNumberByIndex", [](int i) { return long{GetScreenNumberByIndex(i)}; }, -1},
    {"GetAutoRightByIndex", [](int i) { return long{GetAutoRightByIndex(i)}; }, -1},
    {"SetAutoRightByIndex", [](int i) { return long{SetAutoRightByIndex(i, 0)}; }, 0},
    {"GetRightEdgeByIndex", [](int i) { return GetRightEdgeByIndex(i); }, -1},
    {"GetLeftEdgeByIndex", [](int i) { return GetLeftEdgeByIndex(i); }, -1},
    {"GetDownEdgeByIndex", [](int i) { return GetDownEdgeByIndex(i); }, -1},
    {"GetUpEdgeByIndex", [](int i) { return GetUpEdgeByIndex(i); }, -1},
    {"SetRightEdgeByIndex", [](int i) { return long{SetRightEdgeByIndex(i, 5)}; }, 0},
    {"SetLeftEdgeByIndex", [](int i) { return long{SetLeftEdgeByIndex(i, 5)}; }, 0},
    {"SetDownEdgeByIndex", [](int i) { return long{SetDownEdgeByIndex(i, 5)}; }, 0},
    {"SetUpEdgeByIndex", [](int i) { return long{SetUpEdgeByIndex(i, 5)}; }, 0},
    {"ReadEepromWord", [](int i) { return long{ReadEepromWord(i, 61)}; }, 1},
    {"WriteEepromWord", [](int i) { return long{WriteEepromWord(i, 61, 0x53)}; }, 1},
    {"AutoSense", [](int i) { return long{AutoSense(i)}; }, 1},
    {"GetResFirmwareVersion", [](int i) { char out[10] = "x"; return long{GetResFirmwareVersion(i, out)}; }, 1},
    {"ComputeRightUnit", [](int i) { return long{ComputeRightUnit(i)}; }, 0},
};

class GuardTest : public reslib_test::ResMachineTest {};

TEST_F(GuardTest, BadIndexOrUnopenablePanelGivesTheFailureValueWithoutBracket) {
  // Unplugging keeps the panel in the library's list of two, so index 0 tests a panel that is
  // listed but cannot open.
  sim::hardware::unplug("res1");  // still listed as panel 0, but it no longer opens
  for (const Case& c : kCases)
    for (int index : {-1, 2, 0}) {
      // Marks a fresh start so that the message check below sees only this call.
      mark_events();
      EXPECT_EQ(c.call(index), c.failure) << c.name << " index " << index;
      // No service message means the guard refused the call before the bracket was entered.
      EXPECT_TRUE(service_messages().empty()) << c.name << " index " << index;
    }
}

TEST_F(GuardTest, ValidPanelIsBracketed) {
  EXPECT_EQ(GetReportIDByIndex(1), 2);
  // A panel that opens gets its call framed by the two service messages, 041A before and 041B
  // after.
  EXPECT_EQ(service_messages(), (std::vector<std::string>{"msg=041A", "msg=041B"}));
}

// 0x1FFFF reaches the panel as its low 16 bits, 0xFFFF. The rotation getter reads this back
// sign-extended as -1, while the edge getter returns the unsigned 65535.
TEST_F(GuardTest, SettersPassSixteenBitsAndGettersSignExtend) {
  ASSERT_EQ(SetRotationByIndex(0, 0x1FFFF), 1);
  EXPECT_EQ(GetRotationByIndex(0), -1) << "0xFFFF read back as a 16-bit value";
  ASSERT_EQ(SetRightEdgeByIndex(0, 0xFFFF), 1);
  EXPECT_EQ(GetRightEdgeByIndex(0), 0xFFFF) << "edges are unsigned";
}

}  // namespace
