// capctl run as a child process against the test's machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <sim/events.h>

#include "caplib_machine.h"
#include "velmora_test/machine_test.h"

namespace caplib_test {
namespace {

// The status stays -1 when popen fails or the child does not exit normally.
struct Outcome {
  int status = -1;
  std::string out;
};

// Runs capctl with arguments; standard error joins the output.
Outcome capctl(const std::string& arguments) {
  // The binary is taken from VELMORA_BIN_DIR when that is set, otherwise from the current
  // directory.
  const char* bin = std::getenv("VELMORA_BIN_DIR");
  // The VELMORA_CLOCK prefix applies to the child's command only, and 2>&1 merges stderr into the
  // captured output.
  const std::string command = "VELMORA_CLOCK=virtual " + std::string(bin ? bin : ".") + "/capctl " + arguments + " 2>&1";
  Outcome run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) run.out += buffer;
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class Capctl : public CaplibMachine {
 protected:
  void SetUp() override {
    // Two controllers with different xml ids, so the output of list can be checked line by line;
    // the tests expect 0102/0304 and 0A0B/0C0D.
    start(json::array({pct(0x30120183, json{"vendor", "digitizer", "mouse"}, {{"xml_id1", 0x0102}, {"xml_id2", 0x0304}}),
                       pct(0x20008170, json{"vendor", "digitizer", "mouse"}, {{"xml_id1", 0x0A0B}, {"xml_id2", 0x0C0D}})}));
  }
};

TEST_F(Capctl, ListShowsEveryControllerWithItsIdentity) {
  const Outcome run = capctl("list");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "0 PCT_TOUCH0 vid=2575 pid=0101 class=1 firmware=S3.0.12(r387) xml=0102/0304\n"
            "1 PCT_TOUCH1 vid=2575 pid=0101 class=2 firmware=S2.0.00(r368) xml=0A0B/0C0D\n");
}

TEST_F(Capctl, CallPrintsTheResultAndTheCommandReachesTheController) {
  const Outcome run = capctl("call SendFlip 1 1");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "1\n");
  // Controller index 1 is device "pct2", so the devices are numbered from 1 while capctl's indexes
  // start at 0.
  EXPECT_EQ(sent("pct2"), std::vector<std::string>{frame({0x08, 0x84, 0xC5, 0x00, 0x01})});

  EXPECT_EQ(capctl("call GetPCTMouseVidPid 0").out, "HID\\VID_2575&PID_0101&COL03\n");
  EXPECT_EQ(capctl("call GetPCTTouchPanels").out, "2\n");
}

TEST_F(Capctl, GetAllReadsEverySettingInOneLoad) {
  ASSERT_EQ(capctl("get beep 0").status, 0);  // the first load fills the empty flash
  // Events are counted from here on, so the next get measures a load against flash that has
  // already been filled.
  mark();
  ASSERT_EQ(capctl("get beep 0").status, 0);
  const auto one_setting = events("set_feature", "pct1").size() + events("get_feature", "pct1").size();
  mark();
  const Outcome all = capctl("get all 0 --json");
  ASSERT_EQ(all.status, 0) << all.out;
  // get all must cost exactly as many feature exchanges as a single setting does, which shows it
  // makes one load for all 11 values.
  EXPECT_EQ(events("set_feature", "pct1").size() + events("get_feature", "pct1").size(), one_setting);
  // Guards against both counts being zero, which would make the equality above pass without
  // proving anything.
  EXPECT_GT(one_setting, 0u);
  const auto values = json::parse(all.out);
  // 11 is the number of entries in the settings table.
  EXPECT_EQ(values.size(), 11u);
  EXPECT_EQ(values["frequency"], 2000);
  EXPECT_EQ(values["duration"], 10);
}

TEST_F(Capctl, ListAndGetSpeakJson) {
  const auto list = json::parse(capctl("list --json").out);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1]["firmware"], "S2.0.00(r368)");
  EXPECT_EQ(list[1]["xml_id1"], 0x0A0B);
  EXPECT_EQ(json::parse(capctl("get righttime 1 --json").out), (json{{"righttime", 4}}));
}

TEST_F(Capctl, CallResultMeaningFailureExitsWithOne) {
  // run_program gets no command prefix like capctl() above, so the clock mode is set in this
  // process's environment instead.
  setenv("VELMORA_CLOCK", "virtual", 1);
  const auto run = velmora_test::run_program("capctl", {"call", "SetCurrPOSMode", "0", "1"});  // already mode 1
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.out, "0\n");
  // With stdout and stderr kept apart, the test can check that the result 0 goes to stdout and the
  // failure message goes to stderr.
  EXPECT_EQ(run.err, "capctl: SetCurrPOSMode failed (result 0)\n");
}

// Every export of the library's headers that takes integers (or nothing) is in `call --list`.
TEST_F(Capctl, CallReachesEveryExport) {
  std::set<std::string> listed;
  std::istringstream lines(capctl("call --list").out);
  // Keeps the word before the first space or colon of each line as the export name.
  for (std::string line; std::getline(lines, line);) listed.insert(line.substr(0, line.find_first_of(" :")));
  std::size_t count = 0;
  for (const char* header : {"caplib.h", "device_management.h"}) {
    std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/caplib/include/caplib/" + header);
    // Captures the function name between CAPLIB_CALL and '('. Only declarations written on a
    // single line are matched.
    const std::regex declaration(R"(CAPLIB_API .* CAPLIB_CALL (\w+)\()");
    for (std::string line; std::getline(in, line);) {
      std::smatch match;
      if (!std::regex_search(line, match, declaration)) continue;
      ++count;
      EXPECT_TRUE(listed.count(match[1].str())) << match[1];
    }
  }
  // Without this floor, a wrong header path or a regex that matches nothing would let the loop
  // pass without checking anything.
  EXPECT_GT(count, 100u);
}

}  // namespace
}  // namespace caplib_test
