// capctl and the settings program built on the Linux backend
// (VELMORA_LINUX_BIN_DIR) against the machine's controllers on a umockdev bus,
// beside capctl on the simulated machine: the same commands must exchange the
// same report bytes and print the same; faults, unplugs, two programs at once
// and a closed node give honest results.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bus_exchanges.h"
#include "velmora_test/machine_test.h"

namespace {

using velmora_test::RunResult;
using velmora_test::builtin_profile;
using velmora_test::run_program;

class ProgramsOnBus : public velmora_test::MachineTest {
 protected:
  void SetUp() override {
    if (const auto reason = velmora_test::linux_backend_unavailable()) GTEST_SKIP() << *reason;
    MachineTest::SetUp();
    store_ = machine_dir().parent_path() / (machine_dir().filename().string() + "-store");
    std::filesystem::create_directories(store_);
    ::setenv("VELMORA_STORE", store_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("VELMORA_STORE");
    std::error_code ec;
    std::filesystem::remove_all(store_, ec);
    MachineTest::TearDown();
  }

  // capctl on the Linux backend inside a testbed of the machine's controllers.
  RunResult hid_capctl(const std::vector<std::string>& args) {
    std::vector<std::string> words{"--", velmora_test::linux_program("capctl")};
    words.insert(words.end(), args.begin(), args.end());
    return run_program("velmora-hidbus", words);
  }
  // A shell command inside the testbed, with $CAPCTL naming that capctl.
  RunResult in_testbed(const std::string& script) {
    return run_program("velmora-hidbus",
                       {"--", "env", "CAPCTL=" + velmora_test::linux_program("capctl"), "sh", "-c", script});
  }
  std::vector<std::string> exchanges() const { return velmora_test::device_exchanges(events()); }

  std::filesystem::path store_;
};

struct Command {
  std::vector<std::string> args;
};

// Each command runs on a fresh machine twice: through the simulated backend,
// then through hidraw; the controller must see the same reports and the user
// the same output.
TEST_F(ProgramsOnBus, ExchangesTheSameReportsAndPrintsTheSameAsOnTheSimulatedMachine) {
  const std::vector<Command> commands{
      {{"list"}}, {{"set", "clickmode", "0", "2"}}, {{"call", "WriteToFlash", "0"}}, {{"get", "all", "0", "--json"}},
      {{"get", "all", "1", "--json"}}, {{"set", "beep", "1", "0"}}, {{"call", "SetCurrPOSMode", "0", "1"}}, {{"call", "GetCurrPOSMode", "0"}},
      {{"call", "SendFlip", "0", "1"}}};
  for (const auto& command : commands) {
    std::string shown;
    for (const auto& word : command.args) shown += word + " ";
    SCOPED_TRACE(shown);
    reinit(builtin_profile("demo"));
    mark_events();
    const RunResult simulated = run_program("capctl", command.args);
    const auto simulated_exchanges = exchanges();
    reinit(builtin_profile("demo"));
    std::filesystem::remove_all(store_);
    mark_events();
    const RunResult hidraw = hid_capctl(command.args);
    EXPECT_EQ(hidraw.exit_code, simulated.exit_code) << hidraw.err;
    EXPECT_EQ(hidraw.out, simulated.out);
    EXPECT_FALSE(simulated_exchanges.empty());
    velmora_test::expect_same_exchanges(exchanges(), simulated_exchanges);
  }
}

// A controller that fails or leaves mid-command fails that command on both
// backends alike; a bad checksum is the library's to recover from, as there.
TEST_F(ProgramsOnBus, FaultsAndUnplugsGiveTheResultsOfTheSimulatedMachine) {
  const struct {
    std::string fault;
    int status;
  } cases[] = {{"fail-next=1", 1}, {"unplug-at=2", 1}, {"bad-checksum", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    reinit(builtin_profile("demo"));
    ASSERT_EQ(run_program("velmora-sim", {"fault", "pct1", c.fault}).exit_code, 0);
    const RunResult simulated = run_program("capctl", {"get", "clickmode", "0"});
    EXPECT_EQ(simulated.exit_code, c.status);
    reinit(builtin_profile("demo"));
    std::filesystem::remove_all(store_);
    ASSERT_EQ(run_program("velmora-sim", {"fault", "pct1", c.fault}).exit_code, 0);
    const RunResult hidraw = hid_capctl({"get", "clickmode", "0"});
    EXPECT_EQ(hidraw.exit_code, c.status) << hidraw.err;
    EXPECT_EQ(hidraw.out, simulated.out);
    EXPECT_EQ(hidraw.err, simulated.err);
  }
}

// Two programs share the controllers and the parameter set through the
// store's named mutexes; each gets its own answers whole.
TEST_F(ProgramsOnBus, TwoProgramsAtOnceEachGetTheirAnswers) {
  const RunResult first = run_program("capctl", {"get", "all", "0", "--json"});
  const RunResult second = run_program("capctl", {"get", "all", "1", "--json"});
  ASSERT_EQ(first.exit_code, 0) << first.err;
  const RunResult both = in_testbed(
      "$CAPCTL get all 0 --json > \"$UMOCKDEV_DIR/a\" & a=$!; $CAPCTL get all 1 --json > \"$UMOCKDEV_DIR/b\" & b=$!; "
      "wait $a; sa=$?; wait $b; sb=$?; cat \"$UMOCKDEV_DIR/a\" \"$UMOCKDEV_DIR/b\"; exit $((sa | sb))");
  EXPECT_EQ(both.exit_code, 0) << both.err;
  EXPECT_EQ(both.out, first.out + second.out);
}

// A node the user may not open costs that controller its answers, not the
// others theirs, and says why once.
TEST_F(ProgramsOnBus, ANodeWithoutReadWriteAccessGivesAClearError) {
  std::filesystem::permissions(store_, std::filesystem::perms::all);
  const RunResult run = in_testbed(velmora_test::deny_node_script("/dev/hidraw0") + " && exec " +
                                   velmora_test::as_nobody_prefix() + "$CAPCTL list");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err,
            "cannot open /dev/hidraw0 for reading and writing: Permission denied (the udev rule for the controller "
            "gives the seat's user access)\n");
  EXPECT_EQ(run.out,
            "0 PCT_TOUCH0 vid=2575 pid=0101 class=0 firmware=- xml=0000/0000\n"
            "1 PCT_TOUCH1 vid=2575 pid=0102 class=2 firmware=S2.0.00(r368) xml=0A0B/0C0D\n");
}

// Without a store it can write, the program stops with one line and 69.
TEST_F(ProgramsOnBus, AStoreThatCannotBeWrittenStopsTheProgramWithOneLine) {
  ::setenv("VELMORA_STORE", "/dev/null/velmora", 1);
  const RunResult run = hid_capctl({"list"});
  EXPECT_EQ(run.exit_code, 69);
  EXPECT_EQ(run.err.rfind("capctl: ", 0), 0u) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_TRUE(run.out.empty());
}

// A user who cannot write the system-wide store gets one of their own under
// the XDG state folder, made on first use.
TEST_F(ProgramsOnBus, AUserWhoCannotWriteTheSystemStoreKeepsOneUnderTheStateFolder) {
  if (::access("/var/lib", W_OK) == 0 && velmora_test::as_nobody_prefix().empty())
    GTEST_SKIP() << "this user may write /var/lib, where the system-wide store lives";
  const auto state = store_ / "state";
  std::filesystem::create_directories(state);
  std::filesystem::permissions(store_, std::filesystem::perms::all);
  std::filesystem::permissions(state, std::filesystem::perms::all);
  const RunResult run = run_program("/bin/sh", {"-c", "exec env -u VELMORA_STORE XDG_STATE_HOME=" + state.string() +
                                                          " " + velmora_test::as_nobody_prefix() +
                                                          velmora_test::linux_program("capctl") + " list"});
  if (run.exit_code == 126) GTEST_SKIP() << "nobody cannot run the Linux backend's programs here: " << run.err;
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "no PCT controllers\n");
  EXPECT_TRUE(std::filesystem::exists(state / "velmora" / "machine.db"));
}

// The information page reads the controller's identity when it paints: the
// texts are those of the controller behind the first hidraw node.
TEST_F(ProgramsOnBus, TheSettingsProgramsInformationPageShowsTheFirmwareReadThroughHidraw) {
  const RunResult run =
      run_program("velmora-hidbus", {"--", velmora_test::linux_program("velmora-pctinfo")});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "Firmware Version: S3.0.12(r387)\nXML ID1: 0102\nXML ID2: 0304\n");
  bool firmware_read = false;
  for (const auto& event : events("get_feature"))
    firmware_read = firmware_read || (event.target == "pct1" && event.payload.starts_with("F2"));
  EXPECT_TRUE(firmware_read);
}

// Linux has no driver stack for the device check to rate: the monitor's first
// check finds the controllers ready, with nothing to repair, and the first
// device list follows it, instead of a minute of retries a second apart.
TEST_F(ProgramsOnBus, TheSettingsProgramsFirstDeviceListFollowsTheMonitorsFirstCheck) {
  const RunResult run = run_program(
      "velmora-hidbus", {"--", "env", "VELMORA_CAPLIB_TRACE=1", velmora_test::linux_program("velmora-pctinfo")});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::vector<std::string> checks;
  std::istringstream lines(run.err);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("caplib: device check: ")) checks.push_back(line);
  EXPECT_EQ(checks, std::vector<std::string>{"caplib: device check: 1"}) << run.err;
}

// The repair and driver exports, and those that start the mapping program or
// the drawing test, have no service to work on here: each gives its failure
// value as a machine without it would, and one line says why.
TEST_F(ProgramsOnBus, ExportsWithoutTheirServiceSayInOneLineThatItIsNotAvailable) {
  const std::string setup =
      "device setup (device-node status, removal, enabling and disabling, re-enumeration, driver installation) is "
      "not available on this platform";
  const struct {
    std::vector<std::string> args;
    std::string out, why;
  } cases[] = {
      {{"RestartPCTDevice", "0"}, "0", setup},
      {{"RescanAllDevice"}, "1", setup},
      {{"RemoveALLPCTMouseDriver"}, "1", setup},
      {{"CapFltSetupFilterDriver"}, "-1", setup},
      {{"GetCurrUSBStatus", "0"}, "-1", setup},
      {{"GetFilterDriverNumbers"}, "-1", "the filter driver's control device is not available on this platform"},
      {{"ExecuteMapDevice"}, "0", "raw input from the touch panels is not available on this platform"},
      {{"ExecuteFreeDraw", "0"}, "0",
       "the Windows programs outside the suite (calibration, drawing test, display mapping, Tablet PC settings, "
       "manual right-click, System Information) are not available on this platform"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    std::vector<std::string> args{"call"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult run = hid_capctl(args);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, c.out + "\n");
    EXPECT_EQ(run.err, "capctl: " + c.args[0] + ": " + c.why + "\n");
  }
  // The check itself needs no such service: it finds both controllers ready.
  const RunResult check = hid_capctl({"call", "CheckPCTDevice"});
  EXPECT_EQ(check.exit_code, 0) << check.err;
  EXPECT_EQ(check.out, "1\n");
  EXPECT_EQ(check.err, "");
}

// The buttons whose programs are Windows ones, or read the panels' raw input,
// which Linux does not give: on the PCT controller's pages, and on the
// advanced page shown without any controller. Each says in one line over its
// page what is not available, starts nothing (a program of that name beside
// the settings program stays unrun) and leaves the window, the page and the
// button as they were. The HID modes chosen between them still reach the
// controller, and the next Map Device follows them.
TEST_F(ProgramsOnBus, ButtonsWithoutTheirServiceSayInOneLineWhatIsMissingAndStartNothing) {
  const std::string windows_programs =
      "[the Windows programs outside the suite (calibration, drawing test, display mapping, Tablet PC settings, "
      "manual right-click, System Information) are not available on this platform] ";
  const std::string raw_input = "[raw input from the touch panels is not available on this platform] ";
  const std::string none = "no message ";
  struct Step {
    std::string press, seen;
  };
  const struct {
    std::string profile;
    std::vector<Step> steps;
    std::vector<std::string> mode_commands;  // the report-mode commands the controller got
  } cases[] = {
      {"demo",
       {{"free-draw", windows_programs},  // the drawing test
        {"mouse-hid", none},
        {"map-device", raw_input},  // the suite's mapping program
        {"digitizer-hid", none},
        {"map-device", windows_programs}},  // the Tablet PC settings
       {"08 91 05 00 C3 01", "08 91 05 00 C3 00"}},
      {"empty", {{"system-information", windows_programs}}, {}},
  };
  // The Linux build's programs, with every program those buttons could start
  // beside them as a script that notes its start.
  const auto programs = store_.parent_path() / (store_.filename().string() + "-programs");
  const auto started = programs / "started";
  std::filesystem::create_directories(programs);
  for (const auto& entry : std::filesystem::directory_iterator(velmora_test::linux_program("")))
    if (entry.path().filename() != "velmora-pagebuttons")
      std::filesystem::create_symlink(entry.path(), programs / entry.path().filename());
  // The settings program's folder is that of its executable, which a link would name.
  std::filesystem::copy_file(velmora_test::linux_program("velmora-pagebuttons"), programs / "velmora-pagebuttons");
  for (const char* name : {"sketchprobe", "capscreenmap", "tabletpc"}) {
    std::filesystem::remove(programs / name);
    std::ofstream(programs / name) << "#!/bin/sh\necho \"$0 $*\" >> '" << started.string() << "'\n";
    std::filesystem::permissions(programs / name, std::filesystem::perms::owner_all);
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile);
    reinit(builtin_profile(c.profile));
    std::filesystem::remove_all(store_);
    std::vector<std::string> args{"--", (programs / "velmora-pagebuttons").string()};
    std::string expected;
    for (const auto& step : c.steps) {
      args.push_back(step.press);
      expected += step.press + ": " + step.seen + "window back, page back, button enabled\n";
    }
    mark_events();
    const RunResult run = run_program("velmora-hidbus", args);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, expected);
    std::ifstream started_log(started);
    EXPECT_FALSE(started_log.is_open()) << "started: " << started_log.rdbuf();
    std::vector<std::string> mode_commands;
    for (const auto& event : events("set_feature"))
      if (event.target == "pct1" && event.payload.starts_with("08 91 05 00 C3"))
        mode_commands.push_back(event.payload.substr(0, 17));
    EXPECT_EQ(mode_commands, c.mode_commands);
  }
  std::error_code ec;
  std::filesystem::remove_all(programs, ec);
}

}  // namespace
