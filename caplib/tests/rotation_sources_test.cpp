/*
 * Checks where display rotations come from: two vendor libraries described in JSON, then the
 * display settings. Each case starts a fresh machine, sets rotations and libraries, enumerates
 * displays with GetPCTScreens and reads rotation codes 0-3. It calls TearDown before the next
 * case, so no case sees another's machine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sim/displays.h>

#include "caplib/caplib.h"
#include "display_machine.h"

namespace caplib_test {
namespace {

// With present false the library gives no answer, and the next source is asked.
const json kNoLibrary = {{"present", false}};
// The first library: DISPLAY1 at 180°, DISPLAY2 at 14 (its other code for 90°).
const json kVendorA = {{"present", true},
                       {"displays", {{{"display_name", "\\\\.\\DISPLAY1"}, {"orientation", 180}},
                                     {{"display_name", "\\\\.\\DISPLAY2"}, {"orientation", 14}}}}};
// The second library: DISPLAY2 on adapter 5, whose mode is at 270°.
const json kVendorB = {{"present", true},
                       {"adapters", {{{"index", 0}, {"display_name", "\\\\.\\DISPLAY1"}},
                                     {{"index", 5}, {"display_name", "\\\\.\\DISPLAY2"}}}},
                       {"modes", {{{"adapter_index", 5}, {"orientation", 270}}, {{"adapter_index", 0}, {"orientation", 0}}}}};

struct SourceCase {
  const char* name;
  json vendor_a, vendor_b;
  json os;
  std::vector<int> rotations;  // of DISPLAY1, DISPLAY2
};

class RotationSources : public DisplayMachine {};

// The display settings say DISPLAY1 is at 90°; each source gives other answers,
// so the rotations show which one was used.
TEST_F(RotationSources, FirstSourceThatAnswersWins) {
  // With modes null the second library finds no orientation for its adapters, so the display
  // settings decide.
  json vendor_b_without_modes = kVendorB;
  vendor_b_without_modes["modes"] = nullptr;
  json vendor_a_silent = {{"present", true}, {"displays", json::array()}};
  // The first library gives 180° and 14, so {2, 1}. Without it, the second library gives 0 for
  // adapter 0 and 270° for adapter 5, so {0, 3}. With neither, only DISPLAY1's 90° shows, as {1,
  // 0}. On system 5.0 nothing answers, so both are 0.
  const std::vector<SourceCase> cases = {
      {"first library", kVendorA, kVendorB, json::object(), {2, 1}},
      {"first library missing", kNoLibrary, kVendorB, json::object(), {0, 3}},
      {"first library answers nothing", vendor_a_silent, kVendorB, json::object(), {0, 3}},
      {"no library", kNoLibrary, kNoLibrary, json::object(), {1, 0}},
      {"second library reads no modes", kNoLibrary, vendor_b_without_modes, json::object(), {1, 0}},
      {"no library, display settings not read before 2003", kNoLibrary, kNoLibrary, {{"major", 5}, {"minor", 0}}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start_with(json::array(), {kFullHd, kLeftSxga}, true, c.os);
    sim::displays::rotate("DISPLAY1", 90);
    sim::displays::set_vendor("vendor_a", c.vendor_a);
    sim::displays::set_vendor("vendor_b", c.vendor_b);
    ASSERT_EQ(GetPCTScreens(), 2);
    EXPECT_EQ((std::vector{GetPCTScreenRotation(0), GetPCTScreenRotation(1)}), c.rotations);
    TearDown();
  }
}

TEST_F(RotationSources, VendorOrientationsMapToRotations) {
  // Right angles map to their quarter turns, 14 also maps to 1, and 45 maps to 0.
  const std::vector<std::pair<int, int>> cases = {{0, 0}, {90, 1}, {14, 1}, {180, 2}, {270, 3}, {45, 0}};
  for (const auto& [orientation, rotation] : cases) {
    SCOPED_TRACE(orientation);
    start_with(json::array(), {kFullHd});
    sim::displays::set_vendor(
        "vendor_a",
        {{"present", true}, {"displays", {{{"display_name", "\\\\.\\DISPLAY1"}, {"orientation", orientation}}}}});
    GetPCTScreens();
    EXPECT_EQ(GetPCTScreenRotation(0), rotation);
    TearDown();
  }
}

// Without answers of their own, present libraries report the machine's rotations.
TEST_F(RotationSources, LibrariesFollowTheMachinesRotation) {
  for (const char* library : {"vendor_a", "vendor_b"}) {
    SCOPED_TRACE(library);
    start_with(json::array(), {kFullHd, kLeftSxga}, true, {{"major", 5}, {"minor", 0}});
    // The rotation is set through "2" rather than "DISPLAY2". On the 5.0 system the display
    // settings are not read, so code 3 can only come from the library.
    sim::displays::rotate("2", 270);
    sim::displays::set_vendor(library, {{"present", true}});
    GetPCTScreens();
    EXPECT_EQ(GetPCTScreenRotation(1), 3);
    TearDown();
  }
}

}  // namespace
}  // namespace caplib_test
