// capctl call of the device-management exports on the demo machine.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "velmora_test/machine_test.h"

namespace {

using velmora_test::run_program;

using CapctlOnDemo = velmora_test::MachineTest;

std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(CapctlOnDemo, CheckPCTDeviceRepeatedSettlesAtOne) {
  std::vector<std::string> results;
  // Stops at the first "1\n" or after 10 attempts. Every output is kept so that a failure shows
  // the whole sequence.
  for (int attempt = 0; attempt < 10 && (results.empty() || results.back() != "1\n"); ++attempt) {
    const auto run = run_program("capctl", {"call", "CheckPCTDevice"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    results.push_back(run.out);
  }
  EXPECT_EQ(results.back(), "1\n") << ::testing::PrintToString(results);
}

TEST_F(CapctlOnDemo, SetPCTDisableEnableFileWritesBothBatchFiles) {
  const auto bin = velmora_test::bin_dir();
  // Removed first so that the checks below see files written by this run, not files left over from
  // an earlier one.
  for (const char* file : {"disable_pct.bat", "enable_pct.bat"}) std::filesystem::remove(bin / file);
  const auto run = run_program("capctl", {"call", "SetPCTDisableEnableFile"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "1\n");
  // The expected command is the quoted path of Devcon.exe under the machine's systemroot.
  const std::string devcon = "\"" + (machine_dir() / "systemroot" / "System32" / "Devcon.exe").string() + "\"";
  // One line for each of the two product ids, 0101 and then 0102.
  EXPECT_EQ(slurp(bin / "disable_pct.bat"), devcon + " disable \"USB\\VID_2575&PID_0101*\"\n" + devcon +
                                                " disable \"USB\\VID_2575&PID_0102*\"\n");
  EXPECT_EQ(slurp(bin / "enable_pct.bat"), devcon + " enable \"USB\\VID_2575&PID_0101*\"\n" + devcon +
                                               " enable \"USB\\VID_2575&PID_0102*\"\n");
  // Removed again afterwards so that no files are left in the binary directory.
  for (const char* file : {"disable_pct.bat", "enable_pct.bat"}) std::filesystem::remove(bin / file);
}

}  // namespace
