// drvclean run as a program: which store packages, driver files and device
// nodes it removes for each type and mode, and when it rescans.
#include <gtest/gtest.h>

#include <set>

#include "tool_machine.h"

namespace tools_test {
namespace {

// A DriverVer value (date, version) for packages meant to be older than the shipped .inf files.
constexpr const char* kOld = "01/05/2019,1.0.0.0";

// Fixture that reads drvclean's effects back from the store files and from the pnp and devcon
// events recorded since mark_events.
class DrvClean : public ToolMachine {
 protected:
  // Root re-enumeration events, each one a device rescan.
  int rescans() const { return count("pnp", "root", "reenumerate"); }
  // Runs of the batch file that removes the PCT mouse drivers.
  int pct_mouse_removals() const {
    int n = 0;
    for (const auto& line : happenings("devcon"))
      if (line.find("VID_2575") != std::string::npos && line.find("remove") != std::string::npos) ++n;
    return n;
  }
  // Counts pnp events that end in " remove" and whose "target payload" text contains text, for
  // example "HID\\VID_6615" for the resistive HID nodes.
  int removed_nodes(const std::string& text) const {
    int n = 0;
    for (const auto& line : happenings("pnp"))
      if (line.find(text) != std::string::npos && line.ends_with(" remove")) ++n;
    return n;
  }
  // Returns the subset of names whose .inf still exists, so a test can compare all survivors in
  // one set.
  std::set<std::string> left_in_store(const std::vector<std::string>& names) const {
    std::set<std::string> left;
    for (const auto& name : names)
      if (in_store(name)) left.insert(name);
    return left;
  }
};

// Type 4 is the PCT group in these tests. A capfilt package of the shipped version counts as
// current, so remove leaves the store, the driver file and the mouse drivers alone and does not
// rescan.
TEST_F(DrvClean, RemoveKeepsAPctPackageOfTheShippedVersion) {
  start(json::array({pct()}));
  store_package("oem0.inf", shipped_version("capfilt.inf"), {"capfilt.sys"});
  mark_events();
  EXPECT_EQ(run("drvclean", {"4", "remove"}).exit_code, 1);
  EXPECT_TRUE(in_store("oem0.inf"));
  EXPECT_TRUE(driver_file_present("capfilt.sys"));
  EXPECT_EQ(pct_mouse_removals(), 0);
  EXPECT_EQ(rescans(), 0);
}

// The older capfilt package goes along with its file, the unrelated oem1 stays, the mouse drivers
// are removed once and a single rescan follows.
TEST_F(DrvClean, RemoveTakesAnOlderPctPackageAndTheMouseDrivers) {
  start(json::array({pct()}));
  store_package("oem0.inf", kOld, {"capfilt.sys"});
  store_package("oem1.inf", kOld, {"other.sys"});
  mark_events();
  EXPECT_EQ(run("drvclean", {"4", "remove"}).exit_code, 1);
  EXPECT_EQ(left_in_store({"oem0.inf", "oem1.inf"}), std::set<std::string>{"oem1.inf"});
  EXPECT_FALSE(driver_file_present("capfilt.sys"));
  EXPECT_EQ(pct_mouse_removals(), 1);
  EXPECT_EQ(rescans(), 1);
}

// With no capfilt package in the store, nothing leaves the store, but the mouse driver removal and
// the rescan still happen.
TEST_F(DrvClean, RemoveWithoutAnInstalledPctPackageRemovesTheMouseDriversOnly) {
  start(json::array({pct()}));
  store_package("oem0.inf", kOld, {"other.sys"});
  mark_events();
  EXPECT_EQ(run("drvclean", {"4", "remove"}).exit_code, 1);
  EXPECT_TRUE(in_store("oem0.inf"));
  EXPECT_EQ(pct_mouse_removals(), 1);
  EXPECT_EQ(rescans(), 1);
}

// The resistive group: an outdated filter package goes; without one, the
// mouse packages go; the shipped version stays.
struct ResistiveCase {
  const char* name;
  std::string filter_version;  // empty: no filter package in the store
  // Which of oem0 (mouse driver files) and oem1 (filter package) should remain after remove.
  std::set<std::string> left;
  // Whether the resistive HID nodes are removed; this also decides whether exactly one rescan is
  // expected.
  bool mouse_nodes_removed;
};

class DrvCleanResistive : public DrvClean, public ::testing::WithParamInterface<ResistiveCase> {};

// Type 1 with remove. oem0 always holds the mouse driver files, and oem1 holds ResFilt.sys at the
// case's version. "shipped" becomes the DriverVer of resfilt.inf beside the programs, and an empty
// version stores no oem1. The outcomes: no filter package removes oem0, an older filter removes
// only oem1, and both removals also remove the nodes.
TEST_P(DrvCleanResistive, RemoveComparesTheFilterPackage) {
  start(json::array({resistive_usb()}));
  store_package("oem0.inf", kOld, {"VlmraMou.sys", "VlmraMini.sys"});
  const std::string version = GetParam().filter_version == "shipped" ? shipped_version("resfilt.inf")
                                                                      : GetParam().filter_version;
  if (!version.empty()) store_package("oem1.inf", version, {"ResFilt.sys"});
  mark_events();
  EXPECT_EQ(run("drvclean", {"1", "remove"}).exit_code, 1);
  EXPECT_EQ(left_in_store({"oem0.inf", "oem1.inf"}), GetParam().left);
  EXPECT_EQ(removed_nodes("HID\\VID_6615") > 0, GetParam().mouse_nodes_removed);
  EXPECT_EQ(rescans(), GetParam().mouse_nodes_removed ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Versions, DrvCleanResistive,
                         ::testing::Values(ResistiveCase{"NoFilterPackage", "", {}, true},
                                           ResistiveCase{"OlderFilter", kOld, {"oem0.inf"}, true},
                                           ResistiveCase{"ShippedFilter", "shipped", {"oem0.inf", "oem1.inf"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Force with type 5 clears the resistive and PCT packages even at the shipped version. Only the
// serial package oem3 and its file survive, and the two groups share one rescan.
TEST_F(DrvClean, ForceRemovesBothGroupsAndRescansOnce) {
  start(json::array({resistive_usb(), pct()}));
  store_package("oem0.inf", shipped_version("resfilt.inf"), {"ResFilt.sys"});
  store_package("oem1.inf", kOld, {"Vlmraflt.sys", "VlmraMou64.sys"});
  store_package("oem2.inf", shipped_version("capfilt.inf"), {"capfilt.sys"});
  store_package("oem3.inf", kOld, {"vlmraser64.sys"});
  mark_events();
  EXPECT_EQ(run("drvclean", {"5", "force"}).exit_code, 1);
  EXPECT_EQ(left_in_store({"oem0.inf", "oem1.inf", "oem2.inf", "oem3.inf"}), std::set<std::string>{"oem3.inf"});
  for (const char* file : {"ResFilt.sys", "Vlmraflt.sys", "VlmraMou64.sys", "capfilt.sys"})
    EXPECT_FALSE(driver_file_present(file)) << file;
  EXPECT_TRUE(driver_file_present("vlmraser64.sys"));
  EXPECT_GT(removed_nodes("HID\\VID_6615"), 0);
  EXPECT_EQ(pct_mouse_removals(), 1);
  EXPECT_EQ(rescans(), 1);
}

// Type 2 removes only the serial package, accepts "x" as its mode and always rescans; it removes
// no HID nodes and does not run the PCT mouse removal.
TEST_F(DrvClean, SerialTypeRemovesTheSerialDriverAndRescansInAnyMode) {
  start(json::array({resistive_usb(), pct(), resistive_serial("COM1")}));
  store_package("oem0.inf", kOld, {"vlmraser64.sys"});
  store_package("oem1.inf", kOld, {"capfilt.sys"});
  store_package("oem2.inf", kOld, {"ResFilt.sys"});
  mark_events();
  EXPECT_EQ(run("drvclean", {"2", "x"}).exit_code, 1);
  EXPECT_EQ(left_in_store({"oem0.inf", "oem1.inf", "oem2.inf"}), (std::set<std::string>{"oem1.inf", "oem2.inf"}));
  EXPECT_FALSE(driver_file_present("vlmraser64.sys"));
  EXPECT_EQ(pct_mouse_removals(), 0);
  EXPECT_EQ(removed_nodes("HID\\"), 0);
  EXPECT_EQ(rescans(), 1);
}

// A PCT device with an empty collection list counts as having no controller. A forced cleanup then
// removes the one vendor USB node and the package, and stops before the mouse driver step.
TEST_F(DrvClean, ForcedPctCleanUpWithoutControllersRemovesTheVendorsUsbDevices) {
  start(json::array({pct(0x30120183, json::array())}));
  store_package("oem0.inf", kOld, {"capfilt.sys"});
  mark_events();
  EXPECT_EQ(run("drvclean", {"4", "force"}).exit_code, 1);
  EXPECT_FALSE(in_store("oem0.inf"));
  EXPECT_EQ(removed_nodes("USB\\VID_2575"), 1);
  EXPECT_EQ(pct_mouse_removals(), 0) << "no further PCT step";
}

// Command lines that do nothing: the exit code and an untouched machine.
struct IdleCase {
  // The whole command line after the program name.
  std::vector<std::string> args;
  // The exit code drvclean should return for that command line.
  int exit_code;
};

class DrvCleanIdle : public DrvClean, public ::testing::WithParamInterface<IdleCase> {};

// The machine holds every kind of device and one package with all three filter files, so any
// removal would show in the store or in the events.
TEST_P(DrvCleanIdle, TouchesNothing) {
  start(json::array({resistive_usb(), pct(0x30120183, json::array()), resistive_serial("COM1")}));
  store_package("oem0.inf", kOld, {"ResFilt.sys", "capfilt.sys", "vlmraser64.sys"});
  mark_events();
  EXPECT_EQ(run("drvclean", GetParam().args).exit_code, GetParam().exit_code);
  EXPECT_TRUE(in_store("oem0.inf"));
  EXPECT_TRUE(happenings("pnp").empty());
  EXPECT_TRUE(happenings("devcon").empty());
}

// Type 0 with force exits 0. An unknown type, a type given without a mode, an empty command line,
// a non-numeric type and an unknown mode all exit 1.
INSTANTIATE_TEST_SUITE_P(CommandLines, DrvCleanIdle,
                         ::testing::Values(IdleCase{{"0", "force"}, 0}, IdleCase{{"7"}, 1}, IdleCase{{}, 1},
                                           IdleCase{{"9", "force"}, 1}, IdleCase{{"x7", "force"}, 1},
                                           IdleCase{{"1", "keep"}, 1}));

}  // namespace
}  // namespace tools_test
