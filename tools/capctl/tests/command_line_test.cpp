// Bad command lines of capctl and velmora-sim, on a good machine, a missing one
// and one the user cannot write: one line on stderr, nothing on stdout, a
// failure status, and the machine as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "sim/machine.h"
#include "velmora_test/machine_test.h"

namespace {

namespace fs = std::filesystem;
using velmora_test::RunResult;

// Missing points VELMORA_MACHINE at a directory that does not exist. ReadOnly makes the machine
// unwritable and runs the program unprivileged.
enum class Machine { Good, Missing, ReadOnly };

struct Case {
  const char* program;
  std::vector<std::string> args;
  const char* named;  // what the message must name
  Machine machine = Machine::Good;
};

class BadInvocation : public velmora_test::MachineTest {
 protected:
  // The machine as a user sees it: its status (not the event counter, nor the
  // exchange counts that reading the controllers leaves) and its registry writes.
  nlohmann::json snapshot() {
    // Status with the parts that change from run to run removed, so it can be compared with ==.
    auto s = sim::status();
    s.erase("last_event");
    for (auto& device : s["devices"]) device.erase("faults");
    // Counting the registry events makes the snapshot change if any refused command writes to the
    // registry.
    s["registry_writes"] = events("registry").size();
    return s;
  }

  RunResult run(const Case& c) {
    switch (c.machine) {
      case Machine::Good: return velmora_test::run_program(c.program, c.args);
      case Machine::Missing: {
        ::setenv("VELMORA_MACHINE", missing().c_str(), 1);
        const auto result = velmora_test::run_program(c.program, c.args);
        ::setenv("VELMORA_MACHINE", machine_dir().c_str(), 1);
        return result;
      }
      case Machine::ReadOnly: {
        set_machine_writable(false);
        const auto result = velmora_test::run_program_unprivileged(c.program, c.args);
        // Writability is restored before the caller's snapshot and before the next case.
        set_machine_writable(true);
        return result;
      }
    }
    // Reached only with a value outside the enum.
    return {};
  }

  // A path that must never appear; the final check shows that no case created a machine there.
  fs::path missing() const { return machine_dir() / "nowhere"; }
};

TEST_F(BadInvocation, IsRefusedInOneLineAndChangesNothing) {
  // Each case names a fragment the single error line must contain. For example, 499 lies below
  // frequency's range of 500 to 3000, and "0x" has no digit after its prefix, so that message
  // quotes it as not a number.
  const Case cases[] = {
      {"capctl", {"frobnicate"}, "frobnicate"},
      {"capctl", {"get", "volume", "0"}, "\"volume\""},
      {"capctl", {"get", "beep", "x1"}, "\"x1\""},
      {"capctl", {"get", "beep", "256"}, "256"},
      {"capctl", {"get", "beep", "2"}, "no controller 2"},
      {"capctl", {"set", "frequency", "0", "99999999999"}, "99999999999"},
      {"capctl", {"set", "frequency", "0", "499"}, "499"},
      {"capctl", {"set", "screen", "0", "99"}, "99"},
      {"capctl", {"set", "beep", "0", "0x"}, "\"0x\""},
      {"capctl", {"set", "all", "0", "1"}, "\"all\""},
      {"capctl", {"call", "NoSuchExport"}, "\"NoSuchExport\""},
      {"capctl", {"call", "SendFlip", "0"}, "SendFlip index value"},
      {"capctl", {"call", "SetCurrPOSMode", "0", "5"}, "mode 5"},
      {"capctl", {"call", "SendFlip", "7", "1"}, "no controller 7"},
      {"capctl", {"call", "GetPCTScreenArea", "4294967296"}, "4294967296"},
      {"capctl", {"list"}, "no machine at", Machine::Missing},
      {"capctl", {"set", "beep", "0", "1"}, "no machine at", Machine::Missing},
      {"capctl", {"list"}, "cannot be written", Machine::ReadOnly},
      {"capctl", {"call", "SetBeepOn", "0", "1"}, "cannot be written", Machine::ReadOnly},
      {"velmora-sim", {"frobnicate"}, "frobnicate"},
      {"velmora-sim", {"plug", "resistive", "--bus", "rs232", "--port", "COM0"}, "\"COM0\""},
      {"velmora-sim", {"plug", "resistive", "--bus", "rs232", "--port", "com1"}, "COM1 is in use"},
      {"velmora-sim", {"plug", "resistive", "--bus", "usb", "--port", "COM2"}, "--port"},
      {"velmora-sim", {"display", "rotate", "DISPLAY2", "45"}, "45"},
      {"velmora-sim", {"unplug", "pct9"}, "\"pct9\""},
      {"velmora-sim", {"status"}, "no machine at", Machine::Missing},
      {"velmora-sim", {"plug", "pct"}, "cannot be written", Machine::ReadOnly},
  };
  // One snapshot taken before any case runs. Every case is compared with it, so a case that
  // changes the machine also fails every case after it.
  const auto before = snapshot();
  for (const auto& c : cases) {
    std::string line = c.program;
    for (const auto& arg : c.args) line += " " + arg;
    SCOPED_TRACE(line);
    // A ReadOnly case is skipped, with the reason printed, when an unprivileged run is not
    // possible here.
    const auto why = c.machine == Machine::ReadOnly ? velmora_test::unprivileged_run_impossible(c.program)
                                                    : std::nullopt;
    if (why) {
      std::cout << "skipped " << line << ": " << *why << "\n";
      continue;
    }
    const RunResult r = run(c);
    EXPECT_NE(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    // Exactly one newline on stderr, which means a message of one line.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    EXPECT_EQ(snapshot(), before);
  }
  EXPECT_FALSE(fs::exists(missing()));
}

}  // namespace
