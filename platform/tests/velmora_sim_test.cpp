// velmora-sim as a separate process on the test's machine.
#include <gtest/gtest.h>

#include "platform/hid.h"
#include "platform/registry.h"
#include "sim/hardware.h"
#include "sim/machine.h"
#include "velmora_test/machine_test.h"

namespace {

using velmora_test::run_program;

using VelmoraSimTest = velmora_test::MachineTest;

TEST_F(VelmoraSimTest, RegistryWriteOfAnotherProcessIsSeenHere) {
  // A separate process writes three bytes from hex text; here they are read back through a path
  // and value name in a different case.
  auto r = run_program("velmora-sim", {"reg", "set", "SOFTWARE\\Velmora", "Edge", "binary", "0a ff 00"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto value = platform::registry::query("software\\velmora", "EDGE");
  ASSERT_EQ(value.status, platform::registry::Status::Ok);
  EXPECT_EQ(value.value.data, (std::vector<std::uint8_t>{0x0A, 0xFF, 0x00}));

  platform::registry::set_dword("SOFTWARE\\Velmora", "Split", 3);
  r = run_program("velmora-sim", {"reg", "query", "SOFTWARE\\Velmora", "split"});
  // The output echoes the name as asked ("split"), not as stored, and prints the dword as eight
  // hex digits.
  EXPECT_EQ(r.out, "split dword 0x00000003\n");
}

TEST_F(VelmoraSimTest, PluggedControllerAppearsWithItsCollections) {
  const auto before = platform::hid::list_interfaces()->size();
  // Three collections are asked for with --no-mouse, and the interface list grows by two.
  auto r = run_program("velmora-sim", {"plug", "pct", "--firmware-id", "20008170", "--pid", "0C00", "--collections",
                                                  "vendor,digitizer,mouse", "--no-mouse"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "pct3\n");
  const auto list = platform::hid::list_interfaces().value();
  ASSERT_EQ(list.size(), before + 2);
  // The newest interface is the second collection, COL02, under the PID that was passed.
  EXPECT_NE(list.back().path.find("VID_2575&PID_0C00&COL02"), std::string::npos);

  // fail-next=1 makes only the next device call fail, which the pair of get_feature calls below
  // shows.
  r = run_program("velmora-sim", {"fault", "pct3", "fail-next=1"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  auto digitizer = platform::hid::open(list.back().path);
  std::vector<std::uint8_t> report(32, 0);
  // The first byte is the report id.
  report[0] = 0xF2;
  EXPECT_FALSE(platform::hid::get_feature(digitizer, report));
  EXPECT_TRUE(platform::hid::get_feature(digitizer, report));

  r = run_program("velmora-sim", {"log", "--kind", "get_feature"});
  // The firmware id passed as 20008170 comes back after report id F2 as the bytes 70 81 00 20.
  EXPECT_NE(r.out.find(" get_feature pct3 F2 70 81 00 20"), std::string::npos) << r.out;
}

TEST_F(VelmoraSimTest, ErrorsSayWhyAndChangeNothing) {
  // The snapshot taken here is compared at the end to show that no failing command changed
  // anything.
  const auto before = sim::status();
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"unplug", "pct9"}, "no device \"pct9\""},
      {{"replug", "pct1"}, "is not a resistive controller"},
      {{"replug", "res1"}, "is attached"},
      {{"fault", "pct1", "melt"}, "unknown fault"},
      {{"reg", "set", "SOFTWARE\\X", "V", "binary", "0G"}, "bad hex"},
      {{"reg", "set", "SOFTWARE\\X", "V", "dword", "12abc"}, "bad dword"},
      {{"plug", "pct", "--firmware-id", "xyz"}, "bad firmware id"},
      {{"plug", "pct", "--collections", "vendor,keyboard"}, "unknown collection"},
      {{"reg", "query", "SOFTWARE\\Absent"}, "no key"},
      {{"init"}, "a machine exists"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const auto r = run_program("velmora-sim", c.args);
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Each error is exactly one line on stderr.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_EQ(sim::status(), before);
}

TEST_F(VelmoraSimTest, StatusShowsTheDisplays) {
  ASSERT_EQ(run_program("velmora-sim", {"display", "rotate", "DISPLAY2", "90"}).exit_code, 0);
  const auto r = run_program("velmora-sim", {"status"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("display   \\\\.\\DISPLAY1 1920x1080+0+0, rotated 0, primary\n"), std::string::npos) << r.out;
  // The second display sits 1280 pixels to the left of the primary, and its rotation shows in both
  // the text and the JSON status.
  EXPECT_NE(r.out.find("display   \\\\.\\DISPLAY2 1280x1024-1280+0, rotated 90\n"), std::string::npos) << r.out;
  const auto status = nlohmann::json::parse(run_program("velmora-sim", {"status", "--json"}).out);
  EXPECT_EQ(status["displays"]["monitors"][1]["orientation"], 90);
}

TEST_F(VelmoraSimTest, SerialPanelsGoToTheAskedOrTheLowestFreePort) {
  const auto plug_serial = [](std::vector<std::string> extra) {
    std::vector<std::string> args{"plug", "resistive", "--bus", "rs232"};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto r = run_program("velmora-sim", args);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // The first output line is the new device's id, which is used to look up its port.
    const auto record = sim::hardware::record(r.out.substr(0, r.out.find('\n')));
    return record ? (*record)["port"].get<std::string>() : std::string("none");
  };
  EXPECT_EQ(plug_serial({}), "COM2");  // the demo panel is on COM1
  EXPECT_EQ(plug_serial({"--port", "com5"}), "COM5");
  // COM1, COM2 and COM5 are taken, so the lowest free port is COM3.
  EXPECT_EQ(plug_serial({}), "COM3");
  std::string demo_panel;
  for (const auto& r : sim::hardware::records())
    if (r.value("port", "") == "COM1") demo_panel = r["id"];
  ASSERT_EQ(run_program("velmora-sim", {"unplug", demo_panel}).exit_code, 0);
  // Unplugging the demo panel frees COM1, which is then the lowest free port.
  EXPECT_EQ(plug_serial({}), "COM1");
}

TEST_F(VelmoraSimTest, ReplugPowersAResistivePanelUpOnWhatItsEepromKeeps) {
  sim::hardware::update("res1", [](nlohmann::json& r) {
    // Only byte 73 is changed: 40 in the EEPROM and a different value in RAM.
    r["controller"]["eeprom"][73] = 40;
    r["controller"]["ram"][73] = 255;  // set, never stored
  });
  ASSERT_EQ(run_program("velmora-sim", {"unplug", "res1"}).exit_code, 0);
  const auto r = run_program("velmora-sim", {"replug", "res1"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto record = sim::hardware::record("res1").value();
  EXPECT_TRUE(record["attached"].get<bool>());
  // After replug, RAM is loaded from the EEPROM, so byte 73 reads 40, not 255.
  EXPECT_EQ(record["controller"]["ram"], record["controller"]["eeprom"]);
  EXPECT_EQ(record["controller"]["ram"][73], 40);
}

TEST_F(VelmoraSimTest, MissingMachineIsAnError) {
  ::setenv("VELMORA_MACHINE", (machine_dir() / "nowhere").c_str(), 1);
  const auto r = run_program("velmora-sim", {"status"});
  ::setenv("VELMORA_MACHINE", machine_dir().c_str(), 1);
  EXPECT_NE(r.exit_code, 0);
  EXPECT_NE(r.err.find("no machine at"), std::string::npos) << r.err;
  // A command that fails must not create a machine database at the missing path.
  EXPECT_FALSE(std::filesystem::exists(machine_dir() / "nowhere" / "machine.db"));
}

}  // namespace
