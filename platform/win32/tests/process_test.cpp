#include "platform/process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <system_error>

#include "platform/sync.h"

namespace {

namespace process = platform::process;

const std::string child = process::own_directory() + "win32_test_child.exe";

TEST(Win32Process, WaitsForAChildAndReadsItsExitCode) {
  auto release = platform::sync::Event::create("VelmoraTestChildRelease");
  ASSERT_TRUE(release);
  const auto started = process::start("\"" + child + "\" VelmoraTestChildRelease 7", {process::Show::Hidden, true, {}});
  ASSERT_TRUE(started.valid());
  EXPECT_TRUE(process::running(started));
  EXPECT_EQ(process::wait(started, 50), std::nullopt) << "times out while the child waits";
  release->signal();
  EXPECT_EQ(process::wait(started), 7);
  EXPECT_FALSE(process::running(started));
  EXPECT_EQ(process::wait(started, 0), 7) << "the exit code stays readable";
}

TEST(Win32Process, AProgramThatDoesNotExistIsNotStarted) {
  const auto started = process::start("velmora-no-such-program.exe");
  EXPECT_FALSE(started.valid());
  EXPECT_EQ(process::wait(started, 0), std::nullopt);
  EXPECT_FALSE(process::running(started));
}

TEST(Win32Process, BatchFilesRunInTheirOwnFolder) {
  const std::filesystem::path folder = std::filesystem::absolute("batch folder");
  std::filesystem::create_directories(folder);
  std::filesystem::remove(folder / "marker.txt");
  std::ofstream(folder / "run it.bat") << "@echo off\r\necho done> marker.txt\r\nexit 5\r\n";
  EXPECT_EQ(process::run_batch(folder / "run it.bat"), 0) << "the wait's result, not the batch's exit code";
  std::ifstream marker(folder / "marker.txt");
  std::string text;
  std::getline(marker, text);
  EXPECT_EQ(text, "done");
  marker.close();
  // Wine may let go of the ended shell's current folder a little later; a
  // folder left behind is reused by the next run.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

TEST(Win32Process, TheOwnProgramIsKnown) {
  EXPECT_EQ(process::own_path().filename(), "platform_win32_tests.exe");
  EXPECT_TRUE(process::own_directory().ends_with('\\'));
  EXPECT_EQ(process::own_version(), VELMORA_TEST_VERSION);
}

}  // namespace
