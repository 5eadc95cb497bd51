/*
 * Drives the library's display functions against a simulated machine and checks what each call
 * stores and what it sends to the capfilt filter driver. Each test builds the machine with
 * start_with from a controller list and a list of monitor rectangles. It then calls GetPCTScreens
 * or a setter and compares the recorded filter requests, stored areas and rotations with expected
 * values. mark() opens a fresh window of recorded requests, so later checks see only what the
 * calls after it sent. Loops over several cases call TearDown between cases, so each case starts
 * from its own machine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <platform/registry.h>
#include <sim/capfilt.h>
#include <sim/displays.h>
#include <sim/hardware.h>

#include "caplib/caplib.h"
#include "display_areas.h"
#include "display_machine.h"
#include "filter_driver.h"

namespace caplib_test {
namespace {

using Inputs = std::vector<std::string>;

// Firmware id given to every simulated controller built in this file.
constexpr std::uint32_t kFirmware = 0x30120183;

// A device list with one controller, in the form start_with takes.
json one_controller() { return json::array({pct(kFirmware)}); }

// One monitor layout, paired with the nine areas the library should derive from it.
struct AreaCase {
  const char* name;
  std::vector<Rect> monitors;
  // Expected L, T, X, Y of display numbers 0-8.
  std::vector<std::array<std::int32_t, 4>> areas;
};

// Tests of what GetPCTScreens derives from the monitor layout.
class Screens : public DisplayMachine {};

// Areas are in units of 1/65535 of the primary monitor, the one at the origin. Left and top are
// scaled directly, then width minus one and height minus one. Display numbers past the last
// monitor get the full area.
TEST_F(Screens, AreasAreScaledToThePrimaryStoredAndSentForAllNineNumbers) {
  // In integer division, 1919 * 65535 / 1920 = 65500 and 1079 * 65535 / 1080 = 65474.
  const std::array<std::int32_t, 4> full{0, 0, 1919 * 65535 / 1920, 1079 * 65535 / 1080};
  // In the second case the 1280x1024 monitor at -1280 gives -1280*65535/1920 = -43690,
  // 1279*65535/1920 = 43655 and 1023*65535/1080 = 62076. In the third case the first monitor is
  // not at the origin, yet it still takes display 0. Its left, -1279*65535/1920 = -43655.9,
  // becomes -43655, and its top, -5*65535/1080 = -303.4, becomes -303.
  const std::vector<AreaCase> cases = {
      {"one 1920x1080", {kFullHd}, std::vector(9, full)},
      {"1280x1024 left of it", {kFullHd, kLeftSxga},
       {full, {-43690, 0, 43655, 1023 * 65535 / 1080}, full, full, full, full, full, full, full}},
      {"negative quotients truncate toward zero", {{-1279, -5, 1, 1019}, kFullHd},
       {{-43655, -303, 43655, 62076}, full, full, full, full, full, full, full, full}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start_with(one_controller(), c.monitors);
    // GetPCTScreens returns the number of monitors, up to nine.
    EXPECT_EQ(GetPCTScreens(), static_cast<int>(c.monitors.size()));
    Inputs expected;
    for (int d = 0; d < 9; ++d) {
      const auto& a = c.areas[static_cast<std::size_t>(d)];
      // area_input formats one display's request as the filter driver receives it, so expected
      // follows display numbers 0 to 8.
      expected.push_back(area_input(d, a[0], a[1], a[2], a[3]));
      EXPECT_EQ(stored_area(d), a) << "display " << d;
    }
    // All nine areas go out as kSetDisplayOffset requests in display order.
    EXPECT_EQ(filter_inputs(kSetDisplayOffset), expected);
    // Called by hand so that the next case's start_with builds a new machine.
    TearDown();
  }
}

// Each area request is the display number byte followed by L, T, X and Y as four-byte
// little-endian values. For display 0 of a lone 1920x1080 monitor these are 0, 0, 65500 and 65474.
TEST_F(Screens, AreaRequestCarriesLittleEndianValues) {
  start_with(one_controller(), {kFullHd});
  GetPCTScreens();
  ASSERT_FALSE(filter_inputs(kSetDisplayOffset).empty());
  // 65500 = 0xFFDC, 65474 = 0xFFC2.
  EXPECT_EQ(filter_inputs(kSetDisplayOffset)[0], "00 00 00 00 00 00 00 00 00 DC FF 00 00 C2 FF 00 00");
}

// GetPCTScreenArea copies the monitor's pixel rectangle and returns 1 only for the index of an
// enumerated monitor. Any other index, or a null buffer, returns 0. Rotation is reported in
// quarter turns, so 270 degrees gives 3, and indexes without a rotated monitor give 0.
TEST_F(Screens, ScreenAreaAndRotationOfEnumeratedDisplaysOnly) {
  start_with(one_controller(), {kFullHd, kLeftSxga});
  sim::displays::rotate("DISPLAY2", 270);
  ASSERT_EQ(GetPCTScreens(), 2);
  std::array rect{1, 1, 1, 1};
  EXPECT_EQ(GetPCTScreenArea(1, rect.data()), 1);
  // Left, top, right and bottom in pixels, not in the scaled units of the stored areas.
  EXPECT_EQ(rect, (std::array{-1280, 0, 0, 1024}));
  std::array untouched{7, 7, 7, 7};
  EXPECT_EQ(GetPCTScreenArea(2, untouched.data()), 0);
  EXPECT_EQ(GetPCTScreenArea(-1, untouched.data()), 0);
  EXPECT_EQ(untouched, (std::array{7, 7, 7, 7})) << "no display, nothing written";
  EXPECT_EQ(GetPCTScreenArea(1, nullptr), 0);
  EXPECT_EQ(GetPCTScreenRotation(1), 3);
  EXPECT_EQ(GetPCTScreenRotation(0), 0);
  EXPECT_EQ(GetPCTScreenRotation(9), 0);
}

// Each tuple holds the monitor list, the display number the controller should be sent and the
// rotation it should be sent. With two monitors, screen number 1 is kept and DISPLAY2's 90 degrees
// gives 1. With one monitor the number falls back to display 0, whose 180 degrees gives 2.
TEST_F(Screens, ControllerGetsItsScreenNumberOnTwoDisplaysAndDisplayZeroOnOne) {
  for (const auto& [monitors, display, rotation] :
       {std::tuple{std::vector{kFullHd, kLeftSxga}, 1, 1}, std::tuple{std::vector{kFullHd}, 0, 2}}) {
    SCOPED_TRACE(monitors.size());
    start_with(one_controller(), monitors);
    sim::displays::rotate("DISPLAY1", 180);
    if (monitors.size() == 2) sim::displays::rotate("DISPLAY2", 90);
    // A controller without a loaded set is sent no number or rotation, as the next test checks.
    load_sets();
    ASSERT_EQ(SetPCTScreenNumber(0, 1), 1);
    // Requests sent by SetPCTScreenNumber itself fall before the mark, so the checks below see
    // only those from GetPCTScreens.
    mark();
    GetPCTScreens();
    EXPECT_EQ(filter_inputs(kSetDisplayNumber), Inputs{mouse_input(0, display)});
    EXPECT_EQ(filter_inputs(kSetRotation), Inputs{mouse_input(0, rotation)});
    TearDown();
  }
}

// Of three controllers, only controller 0 has both a paired mouse and a loaded set, so it alone is
// sent a number and a rotation. Direct sends to controllers 1 and 2 return -1.
TEST_F(Screens, ControllersWithoutMouseOrLoadedSetAreNotSentNumbersOrRotations) {
  start_with(json::array({pct(kFirmware), pct(kFirmware, json{"vendor", "digitizer"}), pct(kFirmware)}),
             {kFullHd, kLeftSxga});
  ASSERT_EQ(GetPCTTouchPanels(), 3);
  ASSERT_EQ(GetCurrAllParamasFlash(0), 1);
  ASSERT_EQ(GetCurrAllParamasFlash(1), 1);  // no paired mouse
  mark();                                    // controller 2: no set loaded
  GetPCTScreens();
  EXPECT_EQ(filter_inputs(kSetDisplayNumber), Inputs{mouse_input(0, 0)});
  EXPECT_EQ(filter_inputs(kSetRotation), Inputs{mouse_input(0, 0)});
  EXPECT_EQ(caplib::SendDisplayNum(1, 0), -1);
  EXPECT_EQ(caplib::SendRotation(2, 0), -1);
  // The failed SendDisplayNum added no request to the one from GetPCTScreens.
  EXPECT_EQ(filter_inputs(kSetDisplayNumber).size(), 1u);
}

// A third start_with argument of false builds the machine without the filter driver. Areas are
// still computed and stored, yet nothing reaches the control device. GetFilterDriverNumbers gives
// -1, while SendCurrDisplayNum still returns 1.
TEST_F(Screens, WithoutTheFilterDriverAreasAreStillStored) {
  start_with(one_controller(), {kFullHd}, false);
  load_sets();
  EXPECT_EQ(GetPCTScreens(), 1);
  EXPECT_TRUE(events("control", std::string(sim::capfilt::kControlDevice)).empty());
  // Display 8 lies past the only monitor, so it holds the full area.
  EXPECT_EQ(stored_area(8), (std::array<std::int32_t, 4>{0, 0, 65500, 65474}));
  EXPECT_EQ(GetFilterDriverNumbers(), -1);
  EXPECT_EQ(SendCurrDisplayNum(0), 1);
}

// Neither monitor starts at 0,0, so there is no primary to scale by. No area is sent or stored and
// the area key is never created, while display numbers are sent as usual.
TEST_F(Screens, NoDisplayAtTheOriginStoresAndSendsNoAreas) {
  start_with(one_controller(), {{100, 0, 2020, 1080}, {-1280, 0, 0, 1024}});
  load_sets();
  EXPECT_EQ(GetPCTScreens(), 2);
  EXPECT_TRUE(filter_inputs(kSetDisplayOffset).empty());
  EXPECT_EQ(stored_area(0), std::nullopt);
  EXPECT_EQ(platform::registry::open_key(caplib::kAreaKey), platform::registry::Status::KeyMissing);
  EXPECT_EQ(filter_inputs(kSetDisplayNumber), Inputs{mouse_input(0, 0)});  // numbers still go out
}

// Eleven monitors are laid side by side, and only the first nine are counted, sent and answered
// for.
TEST_F(Screens, MoreThanNineDisplaysKeepTheFirstNine) {
  std::vector<Rect> monitors{kFullHd};
  for (int i = 1; i < 11; ++i) monitors.push_back({1920 * i, 0, 1920 * (i + 1), 1080});
  start_with(one_controller(), monitors);
  // Rotating the eleventh monitor must leave display 0's rotation alone, since names are matched
  // whole.
  sim::displays::rotate("DISPLAY10", 90);
  EXPECT_EQ(GetPCTScreens(), 9);
  EXPECT_EQ(filter_inputs(kSetDisplayOffset).size(), 9u);
  EXPECT_EQ(GetPCTScreenRotation(0), 0);  // DISPLAY1 is not DISPLAY10
  std::array rect{0, 0, 0, 0};
  EXPECT_EQ(GetPCTScreenArea(8, rect.data()), 1);
  // Index 8 is the ninth monitor, which starts at 1920 * 8.
  EXPECT_EQ(rect[0], 1920 * 8);
}

// With no monitor GetPCTScreens returns 0. The last start_with argument gives OS version 4.0, for
// which it also returns 0 and opens no filter control device.
TEST_F(Screens, NoMonitorOrOldSystemGivesZero) {
  start_with(one_controller(), {});
  EXPECT_EQ(GetPCTScreens(), 0);
  TearDown();
  start_with(one_controller(), {kFullHd}, true, {{"major", 4}, {"minor", 0}});
  EXPECT_EQ(GetPCTScreens(), 0);
  EXPECT_TRUE(events("control", std::string(sim::capfilt::kControlDevice)).empty());
}

// With a first argument of 1, InitialPCTReslib also runs the screen mapping and sends the nine
// areas; with 0 it sends none.
TEST_F(Screens, InitialisingWithGetScreensRefreshesTheFilterDriver) {
  start_with(one_controller(), {kFullHd});
  EXPECT_EQ(InitialPCTReslib(1, 0), 1);
  EXPECT_EQ(filter_inputs(kSetDisplayOffset).size(), 9u);
  mark();
  EXPECT_EQ(InitialPCTReslib(0, 0), 1);
  EXPECT_TRUE(filter_inputs(kSetDisplayOffset).empty());
}

// Tests of the requests sent to the filter driver and of what it keeps.
class FilterDriver : public DisplayMachine {};

// The screen number is saved and sent only when it changes; a repeat returns 0 and sends nothing.
// The driver then holds one display-number entry, for the one mouse, with value 1.
TEST_F(FilterDriver, ScreenNumberChangeIsSentAndRemembered) {
  start_with(one_controller(), {kFullHd, kLeftSxga});
  load_sets();
  EXPECT_EQ(SetPCTScreenNumber(0, 1), 1);
  EXPECT_EQ(filter_inputs(kSetDisplayNumber), Inputs{mouse_input(0, 1)});
  EXPECT_EQ(SetPCTScreenNumber(0, 1), 0);  // unchanged: nothing saved, nothing sent
  EXPECT_EQ(filter_inputs(kSetDisplayNumber).size(), 1u);
  const auto held = sim::capfilt::held();
  ASSERT_EQ(held["display_numbers"].size(), 1u);
  EXPECT_EQ(held["display_numbers"].begin().value(), 1);
}

// Unplugging pct1 removes the mouse the driver filters, so its PDO number is not echoed back and
// both sends return -1.
TEST_F(FilterDriver, UnechoedPdoNumberFailsTheRequest) {
  start_with(one_controller(), {kFullHd});
  load_sets();
  ASSERT_TRUE(sim::hardware::unplug("pct1"));  // the driver no longer filters that mouse
  EXPECT_EQ(caplib::SendDisplayNum(0, 0), -1);
  EXPECT_EQ(caplib::SendRotation(0, 0), -1);
}

// Only the two controllers with a mouse are filtered, so the count is 2. Once the driver reports
// itself not installed, the count is -1.
TEST_F(FilterDriver, InstallCountIsOneBytePerFilteredMouse) {
  start_with(json::array({pct(kFirmware), pct(kFirmware), pct(kFirmware, json{"vendor", "digitizer"})}), {kFullHd});
  EXPECT_EQ(GetFilterDriverNumbers(), 2);
  sim::capfilt::set_installed(false);
  EXPECT_EQ(GetFilterDriverNumbers(), -1);
}

}  // namespace
}  // namespace caplib_test
