// A GoogleTest fixture that gives each test a fresh simulated machine in a
// temporary directory (VELMORA_MACHINE), on the virtual clock, with helpers to
// read the machine's event log and to run the built programs against it.
//
//   class MyTest : public velmora_test::MachineTest {
//    protected:
//     nlohmann::json profile() const override { return builtin_profile("empty"); }
//   };
//   TEST_F(MyTest, Something) { plug(R"({"kind": "pct"})"_json); ... reports_sent("pct1") ... }
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/events.h"

namespace velmora_test {

struct RunResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Runs a program built into ${VELMORA_BIN_DIR} (by name, e.g. "velmora-sim")
// as a child process against the current machine; waits for it.
RunResult run_program(const std::string& program, const std::vector<std::string>& args);
// The same as a user whose rights the file modes decide (nobody, when the
// tests run as root, whom they do not hold back).
RunResult run_program_unprivileged(const std::string& program, const std::vector<std::string>& args);
// Why run_program_unprivileged cannot start the program here, if it cannot.
std::optional<std::string> unprivileged_run_impossible(const std::string& program);
std::filesystem::path bin_dir();

nlohmann::json builtin_profile(const std::string& name);

class MachineTest : public ::testing::Test {
 protected:
  // The profile each test starts from; "demo" unless a derived fixture says otherwise.
  virtual nlohmann::json profile() const;

  void SetUp() override;
  void TearDown() override;

  // Throws the machine away and builds it again from another profile.
  void reinit(const nlohmann::json& profile);
  // Plugs a controller described like a profile entry; returns its id.
  std::string plug(const nlohmann::json& entry);

  const std::filesystem::path& machine_dir() const { return dir_; }
  // Takes the write permission on the machine's folder and files away, or
  // gives it back (for programs run with run_program_unprivileged).
  void set_machine_writable(bool writable);

  // Events logged since the test started (or since the last mark_events()).
  std::vector<sim::Event> events(std::string_view kind = {}) const;
  void mark_events();
  // Payloads of the feature reports sent to / answered by a device, as hex text.
  std::vector<std::string> reports_sent(std::string_view device_id) const;
  std::vector<std::string> reports_answered(std::string_view device_id) const;

 private:
  std::vector<std::string> payloads(std::string_view kind, std::string_view device_id) const;

  std::filesystem::path dir_;
  std::int64_t mark_ = 0;
};

}  // namespace velmora_test
