// capctl run as a child process against the test's machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sim/events.h>

#include "caplib_machine.h"

namespace caplib_test {
namespace {

struct Outcome {
  int status = -1;
  std::string out;
};

// Runs capctl with arguments; standard error joins the output.
Outcome capctl(const std::string& arguments) {
  const char* bin = std::getenv("VELMORA_BIN_DIR");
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
  EXPECT_EQ(sent("pct2"), std::vector<std::string>{frame({0x08, 0x84, 0xC5, 0x00, 0x01})});

  EXPECT_EQ(capctl("call GetPCTMouseVidPid 0").out, "HID\\VID_2575&PID_0101&COL03\n");
  EXPECT_EQ(capctl("call GetPCTTouchPanels").out, "2\n");
}

TEST_F(Capctl, BadInputGivesOneLineAndFailure) {
  for (const char* arguments : {"call NoSuchExport 0", "call SendFlip 0", "call SendFlip 0 x1", "call SendFlip 0 1 2",
                                "frobnicate", "call"}) {
    SCOPED_TRACE(arguments);
    const Outcome run = capctl(arguments);
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
  }
  EXPECT_TRUE(sent("pct1").empty());
  EXPECT_TRUE(sent("pct2").empty());
}

}  // namespace
}  // namespace caplib_test
