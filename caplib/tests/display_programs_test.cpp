// velmora-sim's display commands and capctl against one demo machine, each
// run as its own process.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "velmora_test/machine_test.h"

namespace {

using velmora_test::run_program;

// Runs the simulator and capctl as separate processes against the demo machine that MachineTest
// sets up.
class DisplayPrograms : public velmora_test::MachineTest {
 protected:
  // Runs one program and returns its stdout either way; when the exit code is not 0 it records a
  // failure that shows stderr.
  std::string run_ok(const std::string& program, const std::vector<std::string>& args) {
    const auto run = run_program(program, args);
    EXPECT_EQ(run.exit_code, 0) << program << ": " << run.err;
    return run.out;
  }
};

// Layouts are WxH+X+Y, so the third monitor spans -1024 to 0. After the rotation, display list
// prints it as left,top,right,bottom followed by 270.
TEST_F(DisplayPrograms, LayoutAndRotationReachTheLibrary) {
  run_ok("velmora-sim", {"display", "layout", "1920x1080+0+0", "1280x1024+1920+0", "1024x768-1024+0"});
  run_ok("velmora-sim", {"display", "rotate", "DISPLAY3", "270"});
  EXPECT_EQ(run_ok("capctl", {"call", "GetPCTScreens"}), "3\n");
  EXPECT_EQ(run_ok("capctl", {"call", "GetFilterDriverNumbers"}), "2\n");  // both demo controllers filtered
  run_ok("velmora-sim", {"display", "vendor", "b", "on"});
  EXPECT_NE(run_ok("velmora-sim", {"display", "list"}).find("-1024,0,0,768 270"), std::string::npos);
}

// Each command is malformed, for example a missing position, a zero width, trailing text or a 45
// degree angle. Each must exit non-zero with a message and leave the display list exactly as
// before.
TEST_F(DisplayPrograms, BadDisplayCommandsChangeNothing) {
  const std::string before = run_ok("velmora-sim", {"display", "list"});
  for (const auto& args : {std::vector<std::string>{"display", "layout", "1920x1080"},
                           std::vector<std::string>{"display", "layout", "0x1080+0+0"},
                           std::vector<std::string>{"display", "layout", "1920x1080+0+0px"},
                           std::vector<std::string>{"display", "rotate", "DISPLAY7", "90"},
                           std::vector<std::string>{"display", "rotate", "1", "45"},
                           std::vector<std::string>{"display", "vendor", "c", "on"}}) {
    const auto run = run_program("velmora-sim", args);
    EXPECT_NE(run.exit_code, 0) << args[1] << " " << args[2];
    EXPECT_FALSE(run.err.empty());
  }
  EXPECT_EQ(run_ok("velmora-sim", {"display", "list"}), before);
}

// Before the change, status mentions no display 1. After capctl sets screen 0 to 1, capctl reads
// back 1 and status shows the filter driver holding display 1 for a mouse PDO of eight hex digits.
TEST_F(DisplayPrograms, ScreenNumberSetThroughCapctlIsHeldByTheFilterDriver) {
  const std::string status_before = run_ok("velmora-sim", {"status"});
  EXPECT_EQ(status_before.find("display 1"), std::string::npos);
  run_ok("capctl", {"set", "screen", "0", "1"});
  EXPECT_EQ(run_ok("capctl", {"get", "screen", "0"}), "1\n");
  const std::string status = run_ok("velmora-sim", {"status"});
  EXPECT_TRUE(std::regex_search(status, std::regex("capfilt +mouse PDO [0-9A-F]{8}: display 1\n"))) << status;
}

}  // namespace
