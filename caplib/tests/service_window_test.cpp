// Messages to the service window "velmoraservice", alone and around the
// programs the library starts.
#include <gtest/gtest.h>

#include <cstdlib>

#include "caplib/caplib.h"
#include "device_machine.h"

namespace caplib_device_test {
namespace {

// The exact lines the service window gets before and after each program the library starts; they
// are the "msg=0418" and "msg=0419" entries of kExports with both parameters zero.
const std::string kSkip = "velmoraservice msg=0418 wparam=0 lparam=0";
const std::string kEnter = "velmoraservice msg=0419 wparam=0 lparam=0";

// One export reduced to a call without arguments; message is the single payload it must post, or
// null for the exports that start a program and send a pair of messages around it instead.
struct Export {
  const char* name;
  int (*call)();
  const char* message;
};

// The two drawing exports take an argument, so they are wrapped in captureless lambdas, which
// convert to the plain function pointer the table holds.
const Export kExports[] = {
    {"SkipPCTServicePnp", SkipPCTServicePnp, "msg=0418"},
    {"EnterPCTServicePnp", EnterPCTServicePnp, "msg=0419"},
    {"ReenumPCTHidDevice", ReenumPCTHidDevice, "msg=042A"},
    {"ServicePackStartChkDevChg", ServicePackStartChkDevChg, "msg=042E"},
    {"ServicePackStopChkDevChg", ServicePackStopChkDevChg, "msg=042F"},
    {"ReenumRawInputDevice", ReenumRawInputDevice, "msg=0430"},
    {"EnterPCTServiceRestart", EnterPCTServiceRestart, "msg=0431"},
    {"ExecuteMapDevice", ExecuteMapDevice, nullptr},
    {"ExecuteFreeDraw", [] { return ExecuteFreeDraw(0); }, nullptr},
    {"ExecuteMultiFreeDraw", [] { return ExecuteMultiFreeDraw(0); }, nullptr},
};

// The service messages and program starts, in order.
std::vector<std::string> around(const std::vector<sim::Event>& all) {
  std::vector<std::string> out;
  for (const auto& e : all)
    if (e.kind == "message" || e.kind == "process" || e.kind == "program") out.push_back(e.target + " " + e.payload);
  return out;
}

// Hides the suite's program folder, so that the full-screen mapping tool is
// asked for but not found.
class WithoutProgramFolder {
 public:
  // An unset variable and one set to an empty string are both saved as empty, and the destructor
  // restores neither, so both come back unset.
  WithoutProgramFolder() : saved_(std::getenv("VELMORA_BIN_DIR") ? std::getenv("VELMORA_BIN_DIR") : "") {
    ::unsetenv("VELMORA_BIN_DIR");
  }
  ~WithoutProgramFolder() {
    if (!saved_.empty()) ::setenv("VELMORA_BIN_DIR", saved_.c_str(), 1);
  }

 private:
  std::string saved_;
};

// mark_events before each call limits payloads to that call alone, so each message export must
// post exactly its one message and return 1.
TEST_F(DeviceMachine, EachMessageExportSendsItsMessage) {
  start(json::array());
  for (const auto& e : kExports) {
    if (!e.message) continue;
    SCOPED_TRACE(e.name);
    mark_events();
    EXPECT_EQ(e.call(), 1);
    EXPECT_EQ(payloads("message", "velmoraservice"), std::vector<std::string>{std::string(e.message) + " wparam=0 lparam=0"});
  }
}

// With the service absent, every export, the program starters included, must return 0, and no
// message event may be recorded at all.
TEST_F(DeviceMachine, WithoutTheServiceEveryMessageExportGivesZero) {
  start(json::array({controller(false, {"vendor", "digitizer", "mouse"})}), kWindows10, false);
  const WithoutProgramFolder hidden;  // the mapping tool would wait for a touch
  for (const auto& e : kExports) EXPECT_EQ(e.call(), 0) << e.name;
  EXPECT_TRUE(events("message").empty());
}

// Each drawing call gives four lines in order: Skip, the process start, the program event, Enter;
// ExecuteFreeDraw(0) shows -D0 -M0 and ExecuteMultiFreeDraw(4) shows -D4 -M1.
TEST_F(DeviceMachine, DrawingTestsRunBetweenSkipAndEnter) {
  start(json::array({controller(false, {"vendor", "digitizer", "mouse"})}));
  EXPECT_EQ(ExecuteFreeDraw(0), 1);
  EXPECT_EQ(ExecuteMultiFreeDraw(4), 1);
  // No mark between the two calls, so the list holds both calls' lines back to back.
  EXPECT_EQ(around(events()), (std::vector<std::string>{kSkip, "sketchprobe.exe shown same-group sketchprobe.exe -D0 -M0",
                                                        "sketchprobe -D0 -M0", kEnter, kSkip,
                                                        "sketchprobe.exe shown same-group sketchprobe.exe -D4 -M1",
                                                        "sketchprobe -D4 -M1", kEnter}));
}

TEST_F(DeviceMachine, MappingToolRunsBetweenSkipAndEnterOnlyWithAController) {
  start(json::array({controller(false, {"vendor", "digitizer", "mouse"})}));
  const WithoutProgramFolder hidden;
  EXPECT_EQ(ExecuteMapDevice(), 1);
  const auto seen = around(events());
  // Only the first, second and last lines are pinned, because more events can come between the
  // tool's start and Enter.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front(), kSkip);
  // The 17 characters are the 16 of "capscreenmap.exe" and the space before its payload.
  EXPECT_EQ(seen[1].substr(0, 17), "capscreenmap.exe ");
  EXPECT_EQ(seen.back(), kEnter);

  // The second start leaves only this call's lines: with no controller the export still returns 1
  // but starts no program, so just Skip and Enter remain.
  start(json::array());
  EXPECT_EQ(ExecuteMapDevice(), 1);
  EXPECT_EQ(around(events()), (std::vector<std::string>{kSkip, kEnter}));
}

}  // namespace
}  // namespace caplib_device_test
