// Two programs changing different settings of one controller at the same
// time: each change loads, changes and saves the whole parameter set, so
// without taking turns one program's save undoes the other's change.
#include <gtest/gtest.h>

#include <future>

#include "caplib/caplib.h"
#include "velmora_test/machine_test.h"

namespace {

using velmora_test::run_program;

class ParameterTurns : public velmora_test::MachineTest {};

TEST_F(ParameterTurns, TwoProgramsChangingDifferentSettingsLoseNoChange) {
  // The controller's set is in the registry before either program starts.
  InitialPCTReslib(0, 1);
  if (GetCurrAllParamasReg(0) == 0) {
    ASSERT_EQ(GetCurrAllParamasFlash(0), 1);
  }
  constexpr const char* kChanges = "1000";
  auto frequency = std::async(std::launch::async, [] { return run_program("caplib_setting_turns", {"frequency", kChanges}); });
  auto duration = std::async(std::launch::async, [] { return run_program("caplib_setting_turns", {"duration", kChanges}); });
  for (auto* run : {&frequency, &duration}) {
    const auto result = run->get();
    EXPECT_EQ(result.exit_code, 0) << "changes undone: " << result.out << result.err;
  }
  // Each program's last value (the 1000th change) is the one stored.
  ASSERT_EQ(GetCurrAllParamasReg(0), 1);
  EXPECT_EQ(GetFrequency(0), 1500u);
  EXPECT_EQ(GetDuration(0), 30);
}

}  // namespace
