// The device-console batch files: what they hold, what the device console
// then does to the machine, and ids that may not stand in a batch line.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <platform/devices.h>
#include <platform/process.h>

#include "batch_files.h"
#include "caplib/caplib.h"
#include "device_machine.h"

namespace caplib_device_test {
namespace {

// Batch files are written beside the running program: this test binary.
std::string batch_file(const char* name) {
  std::ifstream in(platform::process::own_directory() + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The device console is started by its full path in the system folder.
std::string devcon() {
  return "\"" + (platform::devices::system_root() / "System32" / "Devcon.exe").string() + "\"";
}

// A program that runs a batch file while another writes it finds it whole,
// the old lines or the new, never cut short.
TEST(BatchFileTest, IsNeverReadCutShortWhileItIsWritten) {
  const std::string path = platform::process::own_directory() + "whole_batch_file_test.bat";
  const std::vector<std::string> lines(200, std::string(100, 'x'));
  constexpr std::size_t kWhole = 200 * 101;
  ASSERT_TRUE(caplib::write_batch_file(path, lines));
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int n = 0; n < 300; ++n) caplib::write_batch_file(path, lines);
    done = true;
  });
  int cut_short = 0;
  while (!done) {
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (text.size() != kWhole) ++cut_short;
  }
  writer.join();
  EXPECT_EQ(cut_short, 0);
  std::filesystem::remove(path);
}

const json kMouseController = json{"vendor", "digitizer", "mouse"};
// Two controllers of one product, then one of another.
const json kTwoProducts = json::array({controller(false, kMouseController, 0x0100, 0x0101),
                                       controller(false, kMouseController, 0x0100, 0x0101),
                                       controller(false, kMouseController, 0x0100, 0x0102)});

TEST_F(DeviceMachine, DisableAndEnableFilesNameEachUsbIdOnceAndTheConsoleFollowsThem) {
  start(kTwoProducts);
  ASSERT_EQ(SetPCTDisableEnableFile(), 1);
  const std::string disable = devcon() + " disable \"USB\\VID_2575&PID_0101*\"\n" + devcon() +
                              " disable \"USB\\VID_2575&PID_0102*\"\n";
  EXPECT_EQ(batch_file("disable_pct.bat"), disable);
  EXPECT_EQ(batch_file("enable_pct.bat"), devcon() + " enable \"USB\\VID_2575&PID_0101*\"\n" + devcon() +
                                              " enable \"USB\\VID_2575&PID_0102*\"\n");

  // A line added since the file was written is not run: the file is written
  // anew from its own lines before it runs.
  std::ofstream(platform::process::own_directory() + "disable_pct.bat", std::ios::app)
      << devcon() << " disable \"USB\\VID_2575&PID_0101*\" & velmora-planted.exe\r\nvelmora-planted.exe\n";

  EXPECT_EQ(DisablePCTDevice(), 0);
  EXPECT_EQ(batch_file("disable_pct.bat"), disable);
  for (const auto& e : events("process")) EXPECT_EQ(e.payload.find("velmora-planted"), std::string::npos) << e.payload;
  EXPECT_EQ(happenings("devcon"),
            (std::vector<std::string>{"USB\\VID_2575&PID_0101\\5&1A2B3C4D&0&1 disable USB\\VID_2575&PID_0101*",
                                      "USB\\VID_2575&PID_0101\\5&1A2B3C4E&0&1 disable USB\\VID_2575&PID_0101*",
                                      "USB\\VID_2575&PID_0102\\5&1A2B3C4F&0&1 disable USB\\VID_2575&PID_0102*"}));
  for (int n = 0; n < 3; ++n) EXPECT_EQ(GetCurrUSBStatus(n), 0) << n;
  ReenumPCTDevice(0);
  EXPECT_EQ(GetPCTTouchPanels(), 0) << "disabled USB devices start no collections";

  EXPECT_EQ(EnablePCTDevice(), 0);
  for (int n = 0; n < 3; ++n) EXPECT_EQ(GetCurrUSBStatus(n), 1) << n;
  ReenumPCTDevice(0);
  EXPECT_EQ(GetPCTTouchPanels(), 3);

  start(json::array());
  EXPECT_EQ(SetPCTDisableEnableFile(), 0) << "no controller";
}

TEST_F(DeviceMachine, MouseRemovalFileNamesEachMouseOnceAndRescanBringsThemBack) {
  start(kTwoProducts);
  EXPECT_EQ(RemovePCTMouseDriver(), 0);
  EXPECT_EQ(batch_file("remove_pct_mouse.bat"), devcon() + " remove \"HID\\VID_2575&PID_0101&COL03\"\n" + devcon() +
                                                     " remove \"HID\\VID_2575&PID_0102&COL03\"\n");
  EXPECT_EQ(events("devcon").size(), 3u) << "both mice of product 0101 match the first line";
  ReenumPCTDevice(0);
  EXPECT_EQ(GetMouseNumbers(), 0);

  EXPECT_EQ(RescanPCTDevice(), 0);
  EXPECT_EQ(batch_file("scandevice.bat"), devcon() + " rescan\n");
  EXPECT_EQ(happenings("devcon").back(), "root rescan");
  ReenumPCTDevice(0);
  EXPECT_EQ(GetMouseNumbers(), 3);
}

TEST(BatchLines, IdsThatCouldChangeTheLineAreNeverWritten) {
  const std::vector<std::string> ids = {"USB\\VID_2575&PID_0101",  "USB\\VID\"&calc&\"",  "USB\\%PATH%",
                                        "USB\\VID^2575",           "USB\\VID|more",       "USB\\VID<in",
                                        "USB\\VID>out",            "USB\\VID\r\nformat c:", "USB\\VID\nrescan",
                                        // Before a closing quote a backslash escapes it and the word runs on.
                                        "USB\\VID_2575\\"};
  EXPECT_EQ(caplib::batch_lines("Devcon.exe disable \"%s*\"", ids),
            std::vector<std::string>{"Devcon.exe disable \"USB\\VID_2575&PID_0101*\""});
  EXPECT_EQ(caplib::batch_lines("Devcon.exe remove \"%s\"", ids),
            std::vector<std::string>{"Devcon.exe remove \"USB\\VID_2575&PID_0101\""});
}

}  // namespace
}  // namespace caplib_device_test
