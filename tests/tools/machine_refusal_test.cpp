// Every program of the suite refuses a machine that is missing or that the
// user cannot write, in one line and with its own exit code, and creates nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/startup.h"
#include "velmora_test/machine_test.h"

namespace {

// Fixture on the empty profile; each test points the programs at a machine they must refuse,
// except the first-use test.
class MachineRefusal : public velmora_test::MachineTest {
 protected:
  nlohmann::json profile() const override { return velmora_test::builtin_profile("empty"); }
};

// Every program, each with arguments that would otherwise make it do work.
const std::vector<std::pair<std::string, std::vector<std::string>>> kPrograms = {
    {"Velmora", {}},        {"capscreenmap", {}},  {"capcheck", {"check"}}, {"resfiltcheck", {}},
    {"capfltsetup", {}},    {"beepcheck", {}},     {"drvclean", {"4", "force"}},
    {"capctl", {"list"}},   {"velmora-sim", {"status"}},
};

// A refusal means platform::kMachineUnusable, empty stdout, and stderr that starts with "program:
// why" and holds exactly one newline.
void expect_refusal(const velmora_test::RunResult& r, const std::string& program, const std::string& why) {
  EXPECT_EQ(r.exit_code, platform::kMachineUnusable);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind(program + ": " + why, 0), 0u) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

// Points VELMORA_MACHINE at a path that does not exist, checks that every program refuses it,
// restores the variable and checks that no program created the path.
TEST_F(MachineRefusal, MissingMachine) {
  const auto missing = machine_dir() / "nowhere";
  ::setenv("VELMORA_MACHINE", missing.c_str(), 1);
  for (const auto& [program, args] : kPrograms) {
    SCOPED_TRACE(program);
    expect_refusal(velmora_test::run_program(program, args), program, "no machine at " + missing.string());
  }
  ::setenv("VELMORA_MACHINE", machine_dir().c_str(), 1);
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// Makes the machine unwritable and runs each program as the unprivileged user. An unchanged last
// event sequence shows that no program recorded an event.
TEST_F(MachineRefusal, MachineTheUserCannotWrite) {
  if (const auto why = velmora_test::unprivileged_run_impossible("Velmora")) GTEST_SKIP() << *why;
  const auto before = sim::last_event_seq();
  set_machine_writable(false);
  for (const auto& [program, args] : kPrograms) {
    SCOPED_TRACE(program);
    expect_refusal(velmora_test::run_program_unprivileged(program, args), program,
                   "the machine at " + machine_dir().string() + " cannot be written");
  }
  set_machine_writable(true);
  EXPECT_EQ(sim::last_event_seq(), before);
}

// Without VELMORA_MACHINE, the machine lives under XDG_STATE_HOME. A fresh state directory makes
// capctl create it from the demo profile, and the earlier XDG value is restored (or unset) before
// the checks.
TEST_F(MachineRefusal, DefaultMachineIsMadeFromDemoOnFirstUse) {
  const auto state = machine_dir() / "state";
  const char* old_state = std::getenv("XDG_STATE_HOME");
  const std::string kept = old_state ? old_state : "";
  ::unsetenv("VELMORA_MACHINE");
  ::setenv("XDG_STATE_HOME", state.c_str(), 1);
  const auto r = velmora_test::run_program("capctl", {"list"});
  old_state ? ::setenv("XDG_STATE_HOME", kept.c_str(), 1) : ::unsetenv("XDG_STATE_HOME");
  ::setenv("VELMORA_MACHINE", machine_dir().c_str(), 1);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2) << r.out;  // the demo's two PCT controllers
  EXPECT_TRUE(std::filesystem::exists(state / "velmora" / "machine" / "machine.db"));
}

}  // namespace
