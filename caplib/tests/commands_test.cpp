/*
 * Checks vendor commands and the POS-mode, hybrid and mouse-mode calls against two kinds of
 * controller. A class-1 controller gets each maintenance command between a switch to mode 0x90 and
 * a switch back to 0x01. A direct controller gets a single 08 84 report. Each case starts a
 * machine, calls the library, and compares the hex reports received since the mark and the virtual
 * time used. Loops that start several machines in one test call TearDown themselves before the
 * next start.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <sim/events.h>
#include <sim/hardware.h>

#include "caplib/caplib.h"
#include "caplib_machine.h"
#include "commands.h"

namespace caplib_test {
namespace {

using Reports = std::vector<std::string>;

constexpr std::uint32_t kClass1 = 0x30120183;
constexpr std::uint32_t kDirect = 0x20008188;  // chip 8, revision 392

// A vendor sub-command as each framing sends it.
Reports maintenance_command(std::initializer_list<std::uint8_t> body) {
  // The class-1 vendor header; the sub-command and its argument follow these four bytes.
  std::vector<std::uint8_t> head{0x08, 0x91, 0x05, 0x00};
  head.insert(head.end(), body.begin(), body.end());
  std::vector<std::uint8_t> bytes(64, 0);
  std::copy(head.begin(), head.end(), bytes.begin());
  // One class-1 command as expected on the wire: switch to 0x90, the command, switch back to 0x01.
  return mode_switch(0x90) + Reports{sim::hex_bytes(bytes)} + mode_switch(0x01);
}

struct CommandCase {
  const char* name;
  std::function<int()> call;
  int result;
  Reports class1, direct;
  std::uint64_t class1_ms, direct_ms;
};

class Commands : public CaplibMachine {
 protected:
  void start_both() { start(json::array({pct(kClass1), pct(kDirect)})); }
};

// Each mode switch that succeeds at once costs 20 ms; a class-1 command adds 10 ms between them.
TEST_F(Commands, SendTheirBytesInBothFramingsAndWait) {
  // 50 is two 20 ms switches plus 10 ms between them; SendCmdSwitch 0 brackets two commands, so 2
  // * (50 + 200) + 100 = 600. ResetCurrDevice sends no bracket on class 1 and takes no time.
  const std::vector<CommandCase> cases = {
      {"SendFlip", [] { return SendFlip(0, 1); }, 1, maintenance_command({0xC5, 0x01}),
       {frame({0x08, 0x84, 0xC5, 0x00, 0x01})}, 50 + 200 + 100, 300},
      {"SendCmdSwitch 1", [] { return SendCmdSwitch(0, 1); }, 1, maintenance_command({0xC3, 0x01}),
       {frame({0x08, 0x84, 0xC3, 0x00, 0x01})}, 50 + 200 + 100, 300},
      {"SendCmdSwitch 0", [] { return SendCmdSwitch(0, 0); }, 1,
       maintenance_command({0xC3, 0x00}) + maintenance_command({0xC2, 0x0C}),
       {frame({0x08, 0x84, 0xC3, 0x00, 0x00}), frame({0x08, 0x84, 0xC2, 0x00, 0x0C})}, 2 * (50 + 200) + 100, 500},
      {"Send2FingerDelay", [] { return Send2FingerDelay(0); }, 1, maintenance_command({0xC2, 0x0C}),
       {frame({0x08, 0x84, 0xC2, 0x00, 0x0C})}, 50 + 200 + 100, 300},
      {"ResetCurrDevice", [] { return ResetCurrDevice(0); }, 1, {frame({0x08, 0x85, 0x01, 0x00, 0x02})},
       {frame({0x08, 0x84, 0x09, 0x00})}, 0, 0},
  };
  for (const auto& c : cases) {
    for (const auto& [firmware, expected, ms] :
         {std::tuple{kClass1, c.class1, c.class1_ms}, std::tuple{kDirect, c.direct, c.direct_ms}}) {
      SCOPED_TRACE(std::string(c.name) + (firmware == kClass1 ? " class 1" : " direct"));
      // Each framing gets its own machine, so reports and the clock start fresh; TearDown below
      // removes it before the next start.
      start(json::array({pct(firmware)}));
      EXPECT_EQ(c.call(), c.result);
      EXPECT_EQ(sent("pct1"), expected);
      EXPECT_EQ(elapsed_ms(), ms);
      TearDown();
    }
  }
}

TEST_F(Commands, RefusedMaintenanceModeFailsAfter21AttemptsWithoutTheCommand) {
  start(json::array({pct(kClass1)}));
  std::string reason;
  ASSERT_TRUE(sim::hardware::set_fault("pct1", "refuse-mode-switch", reason)) << reason;
  mark();
  EXPECT_EQ(SendFlip(0, 1), 1);
  Reports expected;
  // Twenty-one switches into 0x90 that never succeed, with no command and no switch back after
  // them.
  for (int i = 0; i < 21; ++i) expected = expected + mode_switch(0x90);
  EXPECT_EQ(sent("pct1"), expected);
  // 21 * 20 + 100 = 520 ms.
  EXPECT_EQ(elapsed_ms(), 21u * 20 + 100);  // no 200 ms after a command that was not sent

  mark();
  // The fault is still set, so the POS mode write fails and the stored mode stays 0.
  EXPECT_EQ(SetCurrPOSMode(0, 2), 0);
  EXPECT_EQ(sim::hardware::record("pct1").value()["firmware"]["pos_mode"], 0);
}

// The controller refuses a sub-command it does not know, or a POS mode it does
// not have: the command failed, and the controller is switched back all the same.
TEST_F(Commands, AClass1CommandTheControllerDidNotTakeFails) {
  start(json::array({pct(kClass1)}));
  const caplib::Device device = caplib::GetHidDeviceHandle(0);
  ASSERT_TRUE(device);
  // Each entry gives a name, the call, and the sub-command and argument expected inside its
  // bracket.
  const std::vector<std::tuple<const char*, std::function<bool()>, std::uint8_t, std::uint8_t>> refused = {
      {"unknown sub-command", [&] { return caplib::vendor_command(device, 1, 0xC7, 0x01); }, 0xC7, 0x01},
      {"POS mode 7", [&] { return caplib::WritePOSMode(device, 1, 7); }, 0xC9, 0x26},
  };
  for (const auto& [name, send, sub_command, argument] : refused) {
    SCOPED_TRACE(name);
    mark();
    EXPECT_FALSE(send());
    EXPECT_EQ(sent("pct1"), maintenance_command({sub_command, argument}));
  }
  // After both refusals the controller is back in mode 1, so the switch back was sent each time.
  EXPECT_EQ(sim::hardware::record("pct1").value()["firmware"]["mode"], 1);
}

TEST_F(Commands, PosModeIsReadAndWrittenInEachFraming) {
  start(json::array({pct(kClass1, json{"vendor", "digitizer", "mouse"}, {{"pos_mode", 1}}),
                     pct(kDirect, json{"vendor", "digitizer", "mouse"}, {{"pos_mode", 3}})}));
  // Stored modes 1 and 3 read back as 2 and 4.
  EXPECT_EQ(GetCurrPOSMode(0), 2);
  EXPECT_EQ(GetCurrPOSMode(1), 4);
  // The request is 64 bytes in both framings.
  EXPECT_EQ(sent("pct1"), Reports{frame({0x06, 0xA2, 0x10})});
  EXPECT_EQ(sent("pct2"), Reports{frame({0x06, 0xA2, 0x10})});

  // The same mode again sends nothing after the read; a mode outside 1-4 nothing at all.
  mark();
  // Controller 1 already reads as mode 4, so only the read goes out and the setter returns 0.
  EXPECT_EQ(SetCurrPOSMode(1, 4), 0);
  EXPECT_EQ(sent("pct2"), Reports{frame({0x06, 0xA2, 0x10})});
  mark();
  // Every one of these is outside 1-4 and is refused before any read is sent.
  for (const int mode : {0, 5, -1, 0x121}) EXPECT_EQ(SetCurrPOSMode(1, mode), 0) << mode;
  EXPECT_TRUE(sent("pct2").empty());

  mark();
  EXPECT_EQ(SetCurrPOSMode(0, 1), 1);
  EXPECT_EQ(SetCurrPOSMode(1, 3), 1);
  // Class 1 writes mode 1 as C9 20 inside a bracket; the direct controller writes mode 3 as C9 00
  // 22 in one report.
  EXPECT_EQ(sent("pct1"), Reports{frame({0x06, 0xA2, 0x10})} + maintenance_command({0xC9, 0x20}));
  EXPECT_EQ(sent("pct2"), (Reports{frame({0x06, 0xA2, 0x10}), frame({0x08, 0x84, 0xC9, 0x00, 0x22})}));
  EXPECT_EQ(GetCurrPOSMode(0), 1);
  EXPECT_EQ(GetCurrPOSMode(1), 3);
}

TEST_F(Commands, PosConfigReadGivesUpAfterSevenBlankAnswers) {
  // The first controller answers blank seven times; the second answers blank six times and then
  // gives mode 1.
  start(json::array({pct(kDirect, json{"vendor"}, {{"blank_pos_reads", 7}}),
                     pct(kDirect, json{"vendor"}, {{"blank_pos_reads", 6}, {"pos_mode", 1}})}));
  // Seven blank answers use up every request, so the read gives 0; six leave one request for the
  // real answer, and none of the retries takes virtual time.
  EXPECT_EQ(GetCurrPOSMode(0), 0);
  EXPECT_EQ(sent("pct1").size(), 7u);
  EXPECT_EQ(GetCurrPOSMode(1), 2);
  EXPECT_EQ(elapsed_ms(), 0u);
}

TEST_F(Commands, HybridModeFollowsChipAndRevisionAndResets) {
  // Chip 8 revision 392: hybrid-d; chip 2 revision 407: hybrid-m.
  start(json::array({pct(0x00008188), pct(0x00002197)}));
  EXPECT_EQ(SetHybrid2(0), 1);
  EXPECT_EQ(SetHybrid2(1), 1);
  EXPECT_EQ(sim::hardware::record("pct1").value()["firmware"]["pos_mode"], 2);
  EXPECT_EQ(sim::hardware::record("pct2").value()["firmware"]["pos_mode"], 3);
  EXPECT_EQ(sent("pct1").back(), frame({0x08, 0x84, 0x09, 0x00}));
  // Each SetHybrid2 call takes 400 ms, 800 in all.
  EXPECT_EQ(elapsed_ms(), 2u * 400);
  // Returns 0 when the controller is already in that mode.
  EXPECT_EQ(SetHybrid2(1), 0);  // already there
  EXPECT_EQ(SetHybrid2(5), 0);  // no such controller
}

TEST_F(Commands, AutoSetHybridPutsClass1InHybridMAndResetsTheChanged) {
  // Class 1 with chip 8 revision 392 in its id would be hybrid-d otherwise.
  start(json::array({pct(0x30008188), pct(0x00008188, json{"vendor"}, {{"pos_mode", 2}})}));
  // The first id has 0x30 in its top byte; the second controller already has mode 2 and is not
  // reset.
  EXPECT_EQ(AutoSetHybrid2(), 1);
  EXPECT_EQ(sim::hardware::record("pct1").value()["firmware"]["pos_mode"], 3);
  EXPECT_EQ(sent("pct1").back(), frame({0x08, 0x85, 0x01, 0x00, 0x02}));
  EXPECT_EQ(sim::hardware::record("pct2").value()["firmware"]["resets"], 0);  // already hybrid-d
  // 200 + 200 per controller, 200 per reset, and the class-1 switches of the write.
  EXPECT_EQ(elapsed_ms(), 2u * 400 + 200 + 50);
  // Nothing is left to change, so the second call returns 0.
  EXPECT_EQ(AutoSetHybrid2(), 0);
}

TEST_F(Commands, AutoSetMouseModeOnlyBeforeVista) {
  // OS 5.1 sets POS mode 1; on 10.0 the call returns 1 and sends nothing.
  start(json::array({pct(kDirect)}), {{"major", 5}, {"minor", 1}});
  EXPECT_EQ(AutoSetMouseMode(), 1);
  EXPECT_EQ(sim::hardware::record("pct1").value()["firmware"]["pos_mode"], 1);
  // Removes this machine before the second start.
  TearDown();

  start(json::array({pct(kDirect)}), {{"major", 10}, {"minor", 0}});
  EXPECT_EQ(AutoSetMouseMode(), 1);
  EXPECT_TRUE(sent("pct1").empty());
}

}  // namespace
}  // namespace caplib_test
