/*
 * Tests how each controller's assigned monitor is kept in the registry: one value per controller
 * under the digimon key, named "20-" plus its digitizer path, holding the monitor's interface
 * path. The fixture starts two controllers of one firmware on two displays and creates the key.
 * Tests set, check or adopt assignments, and count assignment writes among the registry events
 * logged since mark().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <platform/display.h>
#include <platform/registry.h>
#include <sim/displays.h>
#include <sim/events.h>
#include <sim/faults.h>

#include "caplib/caplib.h"
#include "controller_table.h"
#include "display_machine.h"
#include "pen_display.h"

namespace caplib_test {
namespace {

namespace reg = platform::registry;

constexpr std::uint32_t kFirmware = 0x30120183;

class PenDisplay : public DisplayMachine {
 protected:
  void SetUp() override {
    start_with(json::array({pct(kFirmware), pct(kFirmware)}), {kFullHd, kLeftSxga});
    ASSERT_EQ(reg::create_key(caplib::kDigimonKey), reg::Status::Ok);
  }

  static std::string value_name(int index) {
    return "20-" + std::string(caplib::controller(index)->digitizer_path.view());
  }
  static std::string monitor_path(int display) {
    return platform::display::monitors()[static_cast<std::size_t>(display)].interface_path;
  }
  static std::optional<std::string> assigned(int index) { return reg::get_string(caplib::kDigimonKey, value_name(index)); }
  static void assign(int index, const std::string& text) {
    ASSERT_EQ(reg::set_string(caplib::kDigimonKey, value_name(index), text), reg::Status::Ok);
  }
  // Registry writes of assignment values since the mark.
  std::size_t assignments_written() const {
    std::size_t n = 0;
    // rfind at position 0 is a prefix test, so only registry events starting "set 20-", which are
    // writes of assignment values, are counted.
    for (const auto& e : sim::events_since(since_, "registry"))
      if (e.payload.rfind("set 20-", 0) == 0) ++n;
    return n;
  }
};

TEST_F(PenDisplay, SetWritesTheMonitorPathOfTheDisplay) {
  sim::displays::rotate("DISPLAY2", 90);
  ASSERT_EQ(GetPCTScreens(), 2);
  EXPECT_EQ(SetPCTDigiScreensReg(0, 1), 1);
  EXPECT_EQ(assigned(0), monitor_path(1));
  EXPECT_EQ(GetPCTDigimonScreenNumReg(0), 1);
  EXPECT_EQ(GetPCTDigimonScreenNumReg(1), -1);  // no assignment
  EXPECT_EQ(GetPCTScreenRotation(1), 1);         // re-enumerating keeps the rotations
}

TEST_F(PenDisplay, SetWithoutTheKeySucceedsWithoutWriting) {
  ASSERT_EQ(reg::delete_key(caplib::kDigimonKey), reg::Status::Ok);
  GetPCTScreens();
  mark();
  // With the key deleted the call still returns 1, but it writes nothing and does not create the
  // key again.
  EXPECT_EQ(SetPCTDigiScreensReg(0, 1), 1);
  EXPECT_EQ(assignments_written(), 0u);
  EXPECT_EQ(reg::open_key(caplib::kDigimonKey), reg::Status::KeyMissing);
}

TEST_F(PenDisplay, SetFailsOnADeniedKeyADisplayWithoutMonitorOrNoController) {
  GetPCTScreens();
  EXPECT_EQ(SetPCTDigiScreensReg(0, 2), 0);   // only two displays
  EXPECT_EQ(SetPCTDigiScreensReg(0, 99), 0);
  EXPECT_EQ(SetPCTDigiScreensReg(5, 0), 0);
  sim::faults::set_key_denied(caplib::kDigimonKey, true);
  // A denied key makes an otherwise valid call fail without writing.
  EXPECT_EQ(SetPCTDigiScreensReg(0, 0), 0);
  EXPECT_EQ(assignments_written(), 0u);
}

TEST_F(PenDisplay, CheckWritesOnlyWhenTheValueDoesNotHoldTheMonitorPath) {
  ASSERT_EQ(GetCurrAllParamasFlash(0), 1);
  ASSERT_EQ(SetPCTScreenNumber(0, 1), 1);
  struct Case {
    const char* name;
    std::optional<std::string> before;
    int result;
    std::size_t writes;
  };
  // The screen number is 1, so the check writes display 1's path unless the value already contains
  // it somewhere; it returns 1 when it wrote and 0 when it left the value as it was.
  const std::vector<Case> cases = {
      {"missing", std::nullopt, 1, 1},
      {"another display's path", monitor_path(0), 1, 1},
      {"the path", monitor_path(1), 0, 0},
      {"the path within more text", "x" + monitor_path(1) + "y", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with no value and then stores its before text, if it has one.
    reg::delete_value(caplib::kDigimonKey, value_name(0));
    if (c.before) assign(0, *c.before);
    mark();
    EXPECT_EQ(CheckPCTDigimonReg(0), c.result);
    EXPECT_EQ(assignments_written(), c.writes);
    if (c.writes) {
      EXPECT_EQ(assigned(0), monitor_path(1));
    }
  }
}

TEST_F(PenDisplay, CheckDoesNothingForAScreenWithoutDisplay) {
  ASSERT_EQ(GetCurrAllParamasFlash(0), 1);
  ASSERT_EQ(SetPCTScreenNumber(0, 4), 1);
  mark();
  // Screen 4 has no display on this two-display machine, so nothing is written.
  EXPECT_EQ(CheckPCTDigimonReg(0), 0);
  EXPECT_EQ(CheckPCTDigimonReg(7), 0);  // no such controller
  EXPECT_EQ(assignments_written(), 0u);
}

TEST_F(PenDisplay, SetAllAdoptsEveryAssignmentAndTellsTheFilterDriver) {
  for (int i = 0; i < 2; ++i) ASSERT_EQ(GetCurrAllParamasFlash(i), 1);
  assign(0, monitor_path(1));
  assign(1, monitor_path(0));
  mark();
  // With -1 every controller adopts its assignment and the call returns -1; with 1 controller 1
  // adopts its new assignment and the call returns 1; 2 names no controller and returns -1.
  EXPECT_EQ(SetAllPCTScreenNum(-1), -1);
  EXPECT_EQ(GetPCTScreenNumber(0), 1);
  EXPECT_EQ(GetPCTScreenNumber(1), 0);
  EXPECT_EQ(filter_inputs(kSetDisplayNumber), std::vector<std::string>{mouse_input(0, 1)});  // 1 was already on 0

  assign(1, monitor_path(1));
  EXPECT_EQ(SetAllPCTScreenNum(1), 1);
  EXPECT_EQ(GetPCTScreenNumber(1), 1);
  EXPECT_EQ(SetAllPCTScreenNum(2), -1);
}

}  // namespace
}  // namespace caplib_test
