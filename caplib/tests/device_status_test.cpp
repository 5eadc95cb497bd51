// The status rules of both device checks, rated on simulated machines, and the
// way the statuses of several controllers combine.
#include <gtest/gtest.h>

#include "caplib/caplib.h"
#include "device_machine.h"
#include "device_status.h"
#include "physical_devices.h"

namespace caplib_device_test {
namespace {

using caplib::physical_table;

const json kTouchConfigMouse = {"digitizer", "configuration", "mouse"};
// A configuration collection described only by the generic HID description. On Windows 10 both
// checks rate it 2, while XP and server editions accept it.
const json kPlainConfiguration = collection("configuration", "HID-compliant device");
// A digitizer collection with a blank description, rated 3 by both checks.
const json kUnnamedTouch = collection("digitizer", "");

struct StatusCase {
  const char* name;
  bool class1;
  json collections;
  unsigned revision;
  json os;
  bool filter_driver;
  int status;     // the controller's rating
  // returned equals status only for ratings 0, 1 and 5. After setting hybrid mode (4), dropping
  // the filter (3), re-detecting (6) or repairing a wrong driver (2), CheckPCTDevice returns 0.
  int returned;   // what CheckPCTDevice returns after its action
};

class CheckStatusTest : public DeviceMachine, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(CheckStatusTest, RatesTheControllerAndActs) {
  const StatusCase& c = GetParam();
  // A single controller with the default product 0101, so physical_table must hold exactly one
  // device.
  start(json::array({controller(c.class1, c.collections, c.revision)}), c.os);
  // The filter driver is installed before the check. It is what turns a HID mouse stack from 5
  // into 1.
  if (c.filter_driver) install_filter_driver();
  EXPECT_EQ(CheckPCTDevice(), c.returned);
  ASSERT_EQ(physical_table().count, 1);
  EXPECT_EQ(physical_table().devices[0].status, c.status);
  // physical_table keeps class1 as an int, 1 or 0.
  EXPECT_EQ(physical_table().devices[0].class1, c.class1 ? 1 : 0);
  EXPECT_EQ(GetPCTNumbers(), 1);
}

// Pairs of cases differ in one field. Class0HidMouseNeedsTheFilter and
// Class0FilteredMouseIsComplete differ only by the filter driver (5, then 1). For class 1, a lone
// digitizer gives 4 with revision 0x3100 and 6 without it.
INSTANTIATE_TEST_SUITE_P(
    Rules, CheckStatusTest,
    ::testing::Values(
        StatusCase{"Class0TouchOnlySetsHybrid", false, {"digitizer"}, 0x0100, kWindows10, false, 4, 0},
        StatusCase{"Class0UnnamedTouchDropsTheFilter", false, {kUnnamedTouch}, 0x0100, kWindows10, false, 3, 0},
        StatusCase{"Class0MouseOnlyHasAWrongDriver", false, {"mouse"}, 0x0100, kWindows10, false, 2, 0},
        StatusCase{"Class0VendorAndMouseSetHybrid", false, {"vendor", "mouse"}, 0x0100, kWindows10, false, 4, 0},
        StatusCase{"Class0TwoWithTouchDropTheFilter", false, {"digitizer", "mouse"}, 0x0100, kWindows10, false, 3, 0},
        StatusCase{"Class0ConfigurationSecondIsWrong", false, {"vendor", "configuration"}, 0x0100, kWindows10, false, 2,
                   0},
        StatusCase{"Class0ConfigurationSecondOnXpIsUndecided", false, {"vendor", "configuration"}, 0x0100, kWindowsXp,
                   false, 0, 0},
        StatusCase{"Class0HidMouseNeedsTheFilter", false, kTouchConfigMouse, 0x0100, kWindows10, false, 5, 5},
        StatusCase{"Class0FilteredMouseIsComplete", false, kTouchConfigMouse, 0x0100, kWindows10, true, 1, 1},
        StatusCase{"Class0PlainConfigurationIsWrong", false, {"digitizer", kPlainConfiguration, "mouse"}, 0x0100,
                   kWindows10, true, 2, 0},
        StatusCase{"Class0PlainConfigurationOnXpIsAccepted", false, {"digitizer", kPlainConfiguration, "mouse"}, 0x0100,
                   kWindowsXp, true, 1, 1},
        StatusCase{"Class0PlainConfigurationOnServerIsAccepted", false, {"digitizer", kPlainConfiguration, "mouse"},
                   0x0100, kServer2016, true, 1, 1},
        StatusCase{"Class0FourCollectionsAreComplete", false, {"vendor", "digitizer", "mouse", "configuration"}, 0x0100,
                   kWindows10, false, 1, 1},
        StatusCase{"Class0FiveCollectionsAreUndecided", false, {"vendor", "digitizer", "mouse", "configuration", "pen"},
                   0x0100, kWindows10, false, 0, 0},
        StatusCase{"Class1SingleWithRev3100SetsHybrid", true, {"digitizer"}, 0x3100, kWindows10, false, 4, 0},
        StatusCase{"Class1SingleWithoutRev3100IsRedetected", true, {"digitizer"}, 0x0100, kWindows10, false, 6, 0},
        StatusCase{"Class1TwoSetHybrid", true, {"vendor", "digitizer"}, 0x0100, kWindows10, false, 4, 0},
        StatusCase{"Class1Rev3100HidMouseNeedsTheFilter", true, kTouchConfigMouse, 0x3100, kWindows10, false, 5, 5},
        StatusCase{"Class1Rev3100FilteredMouseIsComplete", true, kTouchConfigMouse, 0x3100, kWindows10, true, 1, 1},
        StatusCase{"Class1TouchWithoutRev3100DropsTheFilter", true, kTouchConfigMouse, 0x0100, kWindows10, false, 3, 0},
        StatusCase{"Class1VendorPenMouseSetHybrid", true, {"vendor", "pen", "mouse"}, 0x0100, kWindows10, false, 4, 0},
        StatusCase{"Class1PlainConfigurationIsRedetected", true, {"digitizer", kPlainConfiguration, "mouse"}, 0x3100,
                   kWindows10, false, 6, 0},
        StatusCase{"Class1FourNeedTheFilter", true, {"digitizer", "pen", "configuration", "mouse"}, 0x3100, kWindows10,
                   false, 5, 5},
        StatusCase{"Class1FourFilteredAreComplete", true, {"digitizer", "pen", "configuration", "mouse"}, 0x3100,
                   kWindows10, true, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceMachine, ConfigurationThatDoesNotRunCountsAsBlankInputConfiguration) {
  json four = controller(true, {"digitizer", "pen", "configuration", "mouse"}, 0x3100);
  // The configuration collection has a problem and does not run. The controller is still rated 5,
  // as if the collection were running.
  four["problems"] = {{"configuration", 10}};
  start(json::array({four}));
  EXPECT_EQ(CheckPCTDevice(), 5);
  // Index 2 is the third collection listed, the configuration. It is kept as not opened, with
  // usage page 0 and the description of the blank input configuration device.
  const auto& blank = physical_table().devices[0].collections[2];
  EXPECT_EQ(blank.opened, 0);
  EXPECT_EQ(blank.usage_page, 0u);
  EXPECT_EQ(blank.description.view(), "Microsoft Input Configuration Device");
  // Revision 0x3100 shows up as REV_3100 in the hardware ids of the collections.
  EXPECT_EQ(physical_table().devices[0].collections[0].hardware_id.view(), "HID\\VID_2575&PID_0101&REV_3100&COL01");
  // With the blank configuration the description check rates this controller 1, whereas the same
  // four collections with a running configuration are undecided (0).
  EXPECT_EQ(CheckPCTDeviceDesc(), 1);
}

struct DescCase {
  const char* name;
  bool class1;
  json collections;
  int status;
  int returned;
};

class CheckDescTest : public DeviceMachine, public ::testing::WithParamInterface<DescCase> {};

TEST_P(CheckDescTest, RatesTheDescriptions) {
  const DescCase& c = GetParam();
  start(json::array({controller(c.class1, c.collections)}));
  EXPECT_EQ(CheckPCTDeviceDesc(), c.returned);
  ASSERT_EQ(physical_table().count, 1);
  EXPECT_EQ(physical_table().devices[0].status, c.status);
  // The description check fills no hardware ids, so the first collection's id stays empty.
  EXPECT_TRUE(physical_table().devices[0].collections[0].hardware_id.empty()) << "descriptions only";
}

// In this check 1 and 3 are returned as they are, a repaired 2 returns 0, and an undecided 0
// returns 0.
INSTANTIATE_TEST_SUITE_P(
    Rules, CheckDescTest,
    ::testing::Values(DescCase{"Class0TouchIsComplete", false, {"digitizer"}, 1, 1},
                      DescCase{"Class0UnnamedTouchDropsTheFilter", false, {kUnnamedTouch}, 3, 3},
                      DescCase{"Class0MouseOnlyIsRepaired", false, {"mouse"}, 2, 0},
                      DescCase{"Class0VendorAndMouseAreComplete", false, {"vendor", "mouse"}, 1, 1},
                      DescCase{"Class0TouchConfigurationMouseAreComplete", false, kTouchConfigMouse, 1, 1},
                      DescCase{"Class0PlainConfigurationIsRepaired", false, {"digitizer", kPlainConfiguration, "mouse"},
                               2, 0},
                      DescCase{"Class0FourAreUndecided", false, {"vendor", "digitizer", "mouse", "configuration"}, 0, 0},
                      DescCase{"Class1SingleIsRepaired", true, {"digitizer"}, 2, 0},
                      DescCase{"Class1VendorPenMouseAreComplete", true, {"vendor", "pen", "mouse"}, 1, 1},
                      DescCase{"Class1TouchOfThreeIsRepaired", true, kTouchConfigMouse, 2, 0},
                      DescCase{"Class1FourWithARunningConfigurationAreUndecided", true,
                               {"digitizer", "pen", "configuration", "mouse"}, 0, 0},
                      DescCase{"Class1FourWithAStrangeMouseAreRepaired", true,
                               {"digitizer", "pen", "configuration", collection("mouse", "Vendor mouse")}, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceMachine, NoControllerIsNoDevice) {
  start(json::array());
  // With no controller CheckPCTDevice returns -1 while CheckPCTDeviceDesc returns 0.
  EXPECT_EQ(CheckPCTDevice(), -1);
  EXPECT_EQ(CheckPCTDeviceDesc(), 0);
  EXPECT_EQ(GetPCTNumbers(), 0);
}

// From these cases, 3 and 6 win over the other statuses and the earlier of the two is kept, which
// is why {5, 3, 2} gives 3. Next comes 2, which beats 0, 4 and 5. 4 beats 5, 5 beats 1, 0 beats 1,
// and an empty list gives -1.
TEST(DeviceStatusCombination, LaterStatusesGiveWayAsRanked) {
  struct Case {
    std::vector<int> statuses;
    int combined;
  } cases[] = {
      {{}, -1},       {{1, 1}, 1},    {{1, 0}, 0},    {{0, 1}, 0},    {{4, 2}, 2},    {{2, 4}, 2},
      {{5, 4}, 4},    {{4, 5}, 4},    {{2, 5}, 2},    {{1, 5}, 5},    {{2, 0}, 2},    {{3, 6}, 3},
      {{6, 3}, 6},    {{5, 3, 2}, 3}, {{4, 6, 2}, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.statuses));
    EXPECT_EQ(caplib::combine_statuses(c.statuses), c.combined);
  }
  struct DescCaseList {
    std::vector<int> statuses;
    int combined;
  } desc_cases[] = {{{}, -1}, {{1, 0}, 0}, {{0, 1}, 0}, {{2, 1}, 2}, {{1, 2, 0}, 2}, {{2, 3, 1}, 3}};
  for (const auto& c : desc_cases) {
    SCOPED_TRACE(::testing::PrintToString(c.statuses));
    EXPECT_EQ(caplib::combine_desc_statuses(c.statuses), c.combined);
  }
}

// Without a driver stack a controller is rated by the collections found
// alone, whatever the stack rules would make of them: ready once every one
// opened and gave its usages.
TEST(FoundDeviceStatus, ReadyOnceEveryCollectionIsRead) {
  struct Found {
    std::uint32_t page, usage;
    bool opened = true;
  };
  // HID usage pairs: digitizer page 0x0D with touch screen 0x04, device configuration 0x0E and pen
  // 0x02, and generic desktop page 0x01 with mouse 0x02.
  const Found touch{0x0D, 0x04}, configuration{0x0D, 0x0E}, mouse{0x01, 0x02}, pen{0x0D, 0x02};
  const struct {
    const char* name;
    std::vector<Found> collections;
    int status;
  } cases[] = {
      {"touch, configuration and mouse", {touch, configuration, mouse}, 1},
      {"a lone mouse", {mouse}, 1},
      {"four with a pen", {touch, configuration, mouse, pen}, 1},
      {"one that did not open", {touch, {0x0D, 0x0E, false}, mouse}, 0},
      {"one without usages", {touch, {0, 0}, mouse}, 0},
      {"none", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    caplib::PhysicalDevice device;
    for (const Found& found : c.collections) {
      // collection_count grows as each entry is filled, so found_status sees exactly the listed
      // collections.
      auto& entry = device.collections[device.collection_count++];
      entry.opened = found.opened ? 1 : 0;
      entry.usage_page = found.page;
      entry.usage = found.usage;
    }
    // The empty second argument stands for no driver stack, so only the found collections decide
    // the status.
    EXPECT_EQ(caplib::found_status(device, {}), c.status);
  }
}

}  // namespace
}  // namespace caplib_device_test
