// What CheckPCTDevice does to the machine: the repairs the combined status
// asks for, the filter-driver installation through the real installer, and
// a controller that goes from a missing filter driver to a complete stack.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <platform/control_device.h>
#include <platform/devices.h>

#include "caplib/caplib.h"
#include "device_machine.h"

namespace caplib_device_test {
namespace {

namespace fs = std::filesystem;

// A class-0 controller with touch, configuration and mouse and no filter driver. The status rules
// rate this 5, which asks for the filter driver.
const json kNeedsFilter = controller(false, {"digitizer", "configuration", "mouse"}, 0x0100, 0x0101);

// Names of the files in the system Inf folder, in directory-iteration order. The tests compare the
// list with one name or with none.
std::vector<std::string> oem_infs() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(platform::devices::system_root() / "Inf"))
    names.push_back(entry.path().filename().string());
  return names;
}

fs::path filter_driver_file() { return platform::devices::system_root() / "System32" / "Drivers" / "capfilt.sys"; }

TEST_F(DeviceMachine, RepeatedChecksInstallTheMissingFilterDriver) {
  start(json::array({kNeedsFilter}));
  ASSERT_FALSE(platform::control_device::open("\\\\.\\CapFiltCtl").valid());

  std::vector<int> results;
  // At most five passes, stopping at the first check that returns 1. Re-enumerating before each
  // check lets it see the stack the previous pass installed. The expected {5, 1} means the first
  // pass ran the installer and the second found a complete stack.
  for (int pass = 0; pass < 5 && (results.empty() || results.back() != 1); ++pass) {
    ReenumPCTDevice(0);
    results.push_back(CheckPCTDevice());
  }
  EXPECT_EQ(results, (std::vector<int>{5, 1}));
  EXPECT_TRUE(filter_driver_installed());
  EXPECT_TRUE(platform::control_device::open("\\\\.\\CapFiltCtl").valid());
  EXPECT_EQ(platform::devices::description("HID\\VID_2575&PID_0101&COL03\\7&2A3B4C5D&0&0002"),
            "Ambrel PCT Touch Mouse Driver");
  EXPECT_EQ(oem_infs(), std::vector<std::string>{"oem0.inf"});
  EXPECT_TRUE(fs::exists(filter_driver_file()));
  // Exactly one process starts: the installer, hidden and in the same process group.
  EXPECT_EQ(happenings("process"),
            std::vector<std::string>{"capfltsetup.exe hidden same-group capfltsetup.exe"});
  // Exactly one driver update reaches the mouse collection, counted by exact target.
  EXPECT_EQ(payloads("pnp", "HID\\VID_2575&PID_0101&COL03").size(), 1u) << "one driver update";
}

TEST_F(DeviceMachine, WrongDriverOutranksHybridModeAndRemovesTheCollection) {
  // The first controller rates 4 (hybrid mode) and the second rates 2 (wrong driver). The pair
  // combines to 2, so only the second controller's configuration collection, COL02, is removed
  // before the root re-enumerates.
  start(json::array({controller(false, {"digitizer"}, 0x0100, 0x0101),
                     controller(false, {"vendor", "configuration"}, 0x0100, 0x0102)}));
  EXPECT_EQ(CheckPCTDevice(), 0);
  EXPECT_EQ(happenings("pnp"), (std::vector<std::string>{"HID\\VID_2575&PID_0102&COL02\\7&2A3B4C5E&0&0001 remove",
                                                         "root reenumerate"}));
  EXPECT_TRUE(reports_sent("pct1").empty()) << "no hybrid mode for the first controller";
}

TEST_F(DeviceMachine, HybridModeOutranksTheInstaller) {
  // Ratings 5 and 4 combine to 4. Hybrid mode goes to the second controller, and the first
  // controller's installer never starts.
  start(json::array({kNeedsFilter, controller(false, {"digitizer"}, 0x0100, 0x0102)}));
  EXPECT_EQ(CheckPCTDevice(), 0);
  EXPECT_FALSE(reports_sent("pct2").empty()) << "hybrid mode written";
  EXPECT_TRUE(events("process").empty()) << "no installer";
  EXPECT_FALSE(filter_driver_installed());
}

TEST_F(DeviceMachine, FilterRemovalAndRedetectionEndTheCombinationAtOnce) {
  struct Case {
    const char* name;
    json first;
  } cases[] = {{"status 3", controller(false, {"digitizer", "mouse"})},
               {"status 6", controller(true, {"digitizer"})}};
  // In both cases the first controller's 3 or 6 decides the action, even though the second is
  // rated 5. Both USB devices are removed and the root re-enumerates, and no installer runs.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start(json::array({c.first, controller(false, {"digitizer", "configuration", "mouse"}, 0x0100, 0x0102)}));
    EXPECT_EQ(CheckPCTDevice(), 0);
    EXPECT_TRUE(events("process").empty()) << "the second controller's installer never runs";
    EXPECT_EQ(happenings("pnp"), (std::vector<std::string>{"USB\\VID_2575&PID_0101\\5&1A2B3C4D&0&1 remove",
                                                           "USB\\VID_2575&PID_0102\\5&1A2B3C4E&0&1 remove",
                                                           "root reenumerate"}));
    EXPECT_EQ(GetCurrUSBStatus(0), 1) << "re-detected";
  }
}

TEST_F(DeviceMachine, UsbDeviceWithoutCollectionsTakesTheFilterDriverAndTheUsbDevicesAway) {
  // The second USB device has no collections. Its check uninstalls the filter package by force,
  // removes both USB devices and re-enumerates the root, which leaves the mouse with its generic
  // description.
  start(json::array({controller(false, {"vendor", "digitizer", "mouse", "configuration"}),
                     controller(false, json::array(), 0x0100, 0x0102)}));
  install_filter_driver();
  ASSERT_TRUE(filter_driver_installed());
  ASSERT_TRUE(fs::exists(filter_driver_file()));

  EXPECT_EQ(CheckPCTDevice(), 0);
  EXPECT_FALSE(filter_driver_installed());
  EXPECT_FALSE(platform::control_device::open("\\\\.\\CapFiltCtl").valid());
  EXPECT_TRUE(oem_infs().empty());
  EXPECT_FALSE(fs::exists(filter_driver_file()));
  EXPECT_EQ(happenings("pnp"), (std::vector<std::string>{"oem0.inf uninstall force",
                                                         "USB\\VID_2575&PID_0101\\5&1A2B3C4D&0&1 remove",
                                                         "USB\\VID_2575&PID_0102\\5&1A2B3C4E&0&1 remove",
                                                         "root reenumerate"}));
  EXPECT_EQ(platform::devices::description("HID\\VID_2575&PID_0101&COL03\\7&2A3B4C5D&0&0002"), "HID-compliant mouse");
}

TEST_F(DeviceMachine, FilterRemovalKeepsOtherPackagesAndTheDriverFileWithoutAnyPackage) {
  start(json::array({controller(false, {"vendor", "digitizer", "mouse", "configuration"})}));
  // A driver file is left behind with no Oem package installed. RemoveALLPCTMouseDriver still
  // returns 1 and does not delete the file.
  std::ofstream(filter_driver_file()) << "left behind";
  EXPECT_EQ(RemoveALLPCTMouseDriver(), 1);
  EXPECT_TRUE(fs::exists(filter_driver_file())) << "no Oem*.inf at all: the file stays";

  // Once an Oem package exists, even one listing a different driver file, that package stays and
  // capfilt.sys is deleted.
  std::ofstream(platform::devices::system_root() / "Inf" / "oem7.inf")
      << "[Version]\nDriverVer=01/01/2020,1.0\n[SourceDisksFiles]\nother.sys=1\n";
  EXPECT_EQ(RemoveALLPCTMouseDriver(), 1);
  EXPECT_EQ(oem_infs(), std::vector<std::string>{"oem7.inf"});
  EXPECT_FALSE(fs::exists(filter_driver_file()));
}

// Without a mouse collection the installer call returns 0 and starts no process.
TEST_F(DeviceMachine, InstallerIsNotStartedWithoutAMouse) {
  start(json::array({controller(false, {"vendor", "digitizer"})}));
  EXPECT_EQ(CapFltSetupFilterDriver(), 0);
  EXPECT_TRUE(events("process").empty());
}

}  // namespace
}  // namespace caplib_device_test
