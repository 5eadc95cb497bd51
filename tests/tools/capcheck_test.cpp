// capcheck run as a program: the check loop, its follow-up work per mode and
// the marker files it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <thread>

#include <sim/control_models.h>
#include <sim/hardware.h>
#include <sim/store.h>

#include "tool_machine.h"

namespace tools_test {
namespace {

// Fixture for capcheck runs on a machine that ToolMachine builds afresh for each test.
class CapCheck : public ToolMachine {
 protected:
  // Writes the "installations" state: pending_ms is how long installations stay pending, and fails
  // stays false. Committing 0 ends the pending period, which the pending-installations test uses
  // to let a running capcheck go on.
  void set_pending_installations(std::uint64_t ms) {
    sim::Transaction tx;
    tx.set_state("installations", {{"pending_ms", ms}, {"fails", false}});
    tx.commit();
  }
  // Counts process events whose text mentions capfltsetup, that is, starts of the filter installer
  // since the last mark.
  int installer_runs() const {
    int n = 0;
    for (const auto& line : happenings("process"))
      if (line.find("capfltsetup") != std::string::npos) ++n;
    return n;
  }
};

// Starts from the demo profile with no drivers and its PCT devices replaced by one controller.
// capcheck must then run the installer exactly once, leave pass.txt, print nothing and exit 1.
TEST_F(CapCheck, InstallsAMissingFilterDriverOnTheDemoMachine) {
  json demo = velmora_test::builtin_profile("demo");
  demo["drivers"] = json::array();
  json devices = json::array({pct(0x20008170)});
  for (const auto& device : demo["devices"])
    if (device["kind"] != "pct") devices.push_back(device);
  demo["devices"] = devices;
  reinit(demo);
  ASSERT_FALSE(sim::control::driver_installed("capfilt"));
  const auto run = this->run("capcheck", {"check"});
  EXPECT_EQ(run.exit_code, 1) << run.err;
  EXPECT_TRUE(run.out.empty());
  EXPECT_EQ(marker("pass.txt"), "ok");
  EXPECT_TRUE(sim::control::driver_installed("capfilt"));
  EXPECT_EQ(installer_runs(), 1);
}

// With no argument, capcheck writes pass.txt and no not.txt, the same result as "check".
TEST_F(CapCheck, NoArgumentChecksLikeCheck) {
  start(json::array({pct()}), {"capfilt"});
  EXPECT_EQ(run("capcheck").exit_code, 1);
  EXPECT_EQ(marker("pass.txt"), "ok");
  EXPECT_EQ(marker("not.txt"), std::nullopt);
}

// With only a resistive panel, every mode exits 1 and leaves none of the three markers.
TEST_F(CapCheck, WritesNothingWithoutControllers) {
  start(json::array({resistive_usb()}));
  for (const char* mode : {"check", "default", "previous", "update", "digitizer"}) {
    EXPECT_EQ(run("capcheck", {mode}).exit_code, 1) << mode;
    EXPECT_EQ(marker("pass.txt"), std::nullopt) << mode;
    EXPECT_EQ(marker("not.txt"), std::nullopt) << mode;
    EXPECT_EQ(marker("update.txt"), std::nullopt) << mode;
  }
}

// The fault makes pct2 refuse the mode switch; pct1 accepting is enough to keep not.txt from being
// written.
TEST_F(CapCheck, DefaultPassesWhenOneOfTwoControllersTakesTheDefaults) {
  start(json::array({pct(), pct()}), {"capfilt"});
  std::string reason;
  ASSERT_TRUE(sim::hardware::set_fault("pct2", "refuse-mode-switch", reason)) << reason;
  EXPECT_EQ(run("capcheck", {"default"}).exit_code, 1);
  EXPECT_EQ(marker("pass.txt"), "ok");
  EXPECT_EQ(marker("not.txt"), std::nullopt);
}

// Both controllers refuse, so not.txt carries the firmware message. The "--default--" spelling is
// accepted as the default mode, and pass.txt is still written.
TEST_F(CapCheck, DefaultReportsFirmwareThatTakesNoDefaults) {
  start(json::array({pct(), pct()}), {"capfilt"});
  std::string reason;
  for (const char* id : {"pct1", "pct2"}) ASSERT_TRUE(sim::hardware::set_fault(id, "refuse-mode-switch", reason)) << reason;
  EXPECT_EQ(run("capcheck", {"--default--"}).exit_code, 1);
  EXPECT_EQ(marker("not.txt"), "not support the fw");
  EXPECT_EQ(marker("pass.txt"), "ok");
}

// The check loop is bounded: a controller that never settles yields exactly 61 root
// re-enumerations, after which pass.txt is written and not.txt stays absent.
TEST_F(CapCheck, EndsTheLoopAfter61ChecksThatNeverSettle) {
  json unsettled = pct(0x30120183, {"vendor", "digitizer", "mouse"});
  unsettled["rev"] = 0x0100;  // its filter driver is removed again at every check
  start(json::array({unsettled}), {"capfilt"});
  EXPECT_EQ(run("capcheck", {"default"}).exit_code, 1);
  EXPECT_EQ(count("pnp", "root", "reenumerate"), 61);
  EXPECT_EQ(marker("pass.txt"), "ok");
  EXPECT_EQ(marker("not.txt"), std::nullopt) << "the defaults are written after the last check";
}

// With no saved parameters, "previous" must send pct1 a report beginning with the shown bytes; the
// test checks only that such a report was sent.
TEST_F(CapCheck, PreviousReadsFlashWhenNoParametersAreSaved) {
  start(json::array({pct()}), {"capfilt"});
  EXPECT_EQ(run("capcheck", {"previous"}).exit_code, 1);
  const auto sent = reports_sent("pct1");
  EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const std::string& r) { return r.starts_with("06 A1 22"); }));
  EXPECT_EQ(marker("pass.txt"), "ok");
}

// One update case: the second controller's firmware id and the update.txt content expected for it.
struct RevisionCase {
  unsigned firmware_id;
  std::optional<std::string> marker;
};

class CapCheckUpdate : public CapCheck, public ::testing::WithParamInterface<RevisionCase> {};

// The first controller's firmware id is the same in both cases, so the marker depends on the
// second one; update mode does no check loop, hence no pass.txt.
TEST_P(CapCheckUpdate, MarksRevision387Only) {
  start(json::array({pct(0x20008170), pct(GetParam().firmware_id)}), {"capfilt"});
  EXPECT_EQ(run("capcheck", {"update"}).exit_code, 1);
  EXPECT_EQ(marker("update.txt"), GetParam().marker);
  EXPECT_EQ(marker("pass.txt"), std::nullopt) << "no check loop";
}

INSTANTIATE_TEST_SUITE_P(Revisions, CapCheckUpdate,
                         ::testing::Values(RevisionCase{0x30120183, "ok"}, RevisionCase{0x30120182, std::nullopt}));

// Digitizer mode sends reports to both controllers whatever their firmware, never runs the
// installer and writes no pass.txt.
TEST_F(CapCheck, DigitizerSwitchesEveryControllerWithoutChecking) {
  start(json::array({pct(), pct(0x20008170)}), {"capfilt"});
  EXPECT_EQ(run("capcheck", {"digitizer"}).exit_code, 1);
  EXPECT_FALSE(reports_sent("pct1").empty());
  EXPECT_FALSE(reports_sent("pct2").empty());
  EXPECT_EQ(installer_runs(), 0);
  EXPECT_EQ(marker("pass.txt"), std::nullopt);
}

// Runs capcheck on another thread while installations are reported pending for a long time, and
// watches the reports pct1 answers to see that the loop is still enumerating.
TEST_F(CapCheck, ChecksNothingWhileInstallationsArePending) {
  start(json::array({pct()}));  // its filter driver is missing
  set_pending_installations(1'000'000);
  auto checking = std::async(std::launch::async, [this] { return run("capcheck", {"check"}); });
  // The loop keeps enumerating while the installations pend; it neither
  // checks (which would start the filter installer) nor ends.
  const auto enumerations = [this] { return reports_answered("pct1").size(); };
  // Polls up to 500 times at 20 ms, about 10 s in all, for at least four enumerations.
  for (int i = 0; i < 500 && enumerations() < 4; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_GE(enumerations(), 4u);
  // A zero-length wait that times out shows the program is still running at this point.
  EXPECT_EQ(checking.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
  EXPECT_EQ(installer_runs(), 0);
  // Ending the pending period lets the loop check, install the missing filter once and finish.
  set_pending_installations(0);
  EXPECT_EQ(checking.get().exit_code, 1);
  EXPECT_EQ(marker("pass.txt"), "ok");
  EXPECT_EQ(installer_runs(), 1);
}

}  // namespace
}  // namespace tools_test
