// capctl get/set as separate processes against one machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "caplib_machine.h"
#include "velmora_test/machine_test.h"

namespace caplib_test {
namespace {

class CapctlSettings : public CaplibMachine {
 protected:
  void SetUp() override {
    // Set in this process's environment so that every run_program child uses the virtual clock.
    setenv("VELMORA_CLOCK", "virtual", 1);
    start(json::array({pct(0x30120183)}));
  }
  // Fails the test on a nonzero exit but still returns the output, so the caller's comparison runs
  // as well.
  static std::string run(const std::string& program, const std::vector<std::string>& args) {
    const auto result = velmora_test::run_program(program, args);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    return result.out;
  }
  // The "flash ..." line of the controller in `velmora-sim status`.
  static std::string flash_line() {
    std::istringstream status(run("velmora-sim", {"status"}));
    for (std::string line; std::getline(status, line);)
      if (line.find("flash ") != std::string::npos) return line;
    // Returns an empty string, so any comparison made against it fails too.
    ADD_FAILURE() << "no flash line";
    return {};
  }
};

TEST_F(CapctlSettings, SetIsSeenByTheNextProcessAndFlashWaitsForWriteToFlash) {
  EXPECT_EQ(run("capctl", {"get", "clickmode", "0"}), "0\n");  // first load fills the empty flash
  // The flash state just after the first load, which later steps compare against.
  const std::string loaded = flash_line();
  EXPECT_EQ(loaded.find("empty"), std::string::npos);

  EXPECT_EQ(run("capctl", {"set", "clickmode", "0", "2"}), "1\n");
  EXPECT_EQ(run("capctl", {"get", "clickmode", "0"}), "2\n");
  // The set is visible to the next process while flash stays unchanged.
  EXPECT_EQ(flash_line(), loaded);

  EXPECT_EQ(run("capctl", {"call", "WriteToFlash", "0"}), "1\n");
  // Only WriteToFlash changes the flash line, and the value still reads back afterwards.
  EXPECT_NE(flash_line(), loaded);
  EXPECT_EQ(run("capctl", {"get", "clickmode", "0"}), "2\n");
}

TEST_F(CapctlSettings, EveryNamedSettingRoundTrips) {
  // Each value lies within its table range.
  const std::pair<const char*, const char*> values[] = {
      {"digitizer", "0"}, {"beep", "3"},      {"playmethod", "2"}, {"frequency", "2500"},
      {"duration", "30"}, {"clickmode", "3"}, {"disableright", "1"}, {"righttime", "6"},
      {"rightrange", "12"}, {"popup", "1"},   {"screen", "2"},
  };
  for (const auto& [name, value] : values) {
    SCOPED_TRACE(name);
    // The setter's output is not checked, so a value the controller already holds, which prints 0,
    // still passes.
    run("capctl", {"set", name, "0", value});
    EXPECT_EQ(run("capctl", {"get", name, "0"}), std::string(value) + "\n");
  }
}

}  // namespace
}  // namespace caplib_test
