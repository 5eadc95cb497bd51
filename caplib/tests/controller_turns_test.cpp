// Programs talking to one class-1 controller at the same time: each
// maintenance-mode exchange is a bracket (switch to mode 0x90, the command or
// read, switch back to mode 1), and a bracket of one program inside another's
// would switch the controller back under it.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include <platform/os.h>

#include "caplib/caplib.h"
#include "controller_table.h"
#include "turn_holder.h"
#include "turns_machine.h"

namespace {

using velmora_test::run_program;

class ControllerTurns : public caplib_test::TurnsMachine {};

// Where, in the reports a controller received, a maintenance-mode exchange is
// not alone between a switch to mode 0x90 and the switch back; empty when
// every one is. Mode reads (06 73 0C) belong to the switches.
std::string first_bracket_fault(const std::vector<std::string>& reports) {
  enum Token { Enter, Leave, Exchange };
  std::vector<Token> tokens;
  for (const auto& report : reports) {
    if (report.starts_with("06 73 0C")) continue;
    tokens.push_back(report.starts_with("08 91 02 00 82 90")   ? Enter
                     : report.starts_with("08 91 02 00 82 01") ? Leave
                                                               : Exchange);
  }
  for (std::size_t i = 0; i < tokens.size(); i += 3)
    if (i + 2 >= tokens.size() || tokens[i] != Enter || tokens[i + 1] != Exchange || tokens[i + 2] != Leave)
      return "bracket " + std::to_string(i / 3) + " of " + std::to_string(tokens.size() / 3) + " is broken";
  return "";
}

TEST_F(ControllerTurns, BracketsOfTwoProgramsNeverNest) {
  constexpr const char* kExchanges = "300";
  auto flash = std::async(std::launch::async, [] { return run_program("caplib_turn_child", {"brackets", "flash", kExchanges}); });
  auto pos = std::async(std::launch::async, [] { return run_program("caplib_turn_child", {"brackets", "pos", kExchanges}); });
  for (auto* run : {&flash, &pos}) {
    const auto result = run->get();
    EXPECT_EQ(result.exit_code, 0) << "exchanges failed: " << result.out << result.err;
  }
  const auto reports = reports_sent("pct1");
  EXPECT_GE(reports.size(), 600u * 3);
  EXPECT_EQ(first_bracket_fault(reports), "");
}

TEST_F(ControllerTurns, AnExchangeFailsWithinItsBoundWhileAnotherProgramKeepsTheControllersTurn) {
  unsigned char block[32];
  {
    caplib_test::TurnHolder holder(std::string(caplib::controller(0)->unique_id.view()));
    ASSERT_TRUE(holder.held());
    const auto before = platform::os::now_ms();
    EXPECT_EQ(LoadCurrDateFromFlash(0, block), 0);
    const auto waited = platform::os::now_ms() - before;
    EXPECT_GE(waited, caplib::kTurnWaitMs);
    EXPECT_LT(waited, caplib::kTurnWaitMs + 100);
    EXPECT_TRUE(reports_sent("pct1").empty()) << "nothing is sent without the turn";
    ASSERT_TRUE(caplib::last_turn_refusal());
    EXPECT_EQ(caplib::last_turn_refusal()->kind, caplib::TurnKind::Controller);
  }
  EXPECT_EQ(LoadCurrDateFromFlash(0, block), 1) << "the turn is free once the other lets go";
  EXPECT_FALSE(caplib::last_turn_refusal());
}

}  // namespace
