#include "platform/process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <system_error>

#include "command_line.h"
#include "platform/sync.h"
#include "wide_text.h"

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

// A program that needs administrator rights is handed to the shell as program
// and arguments. (The consent prompt itself cannot be shown here: Wine starts
// such a program without it, and a test on Windows would wait for a person.)
TEST(Win32Process, ACommandLineSplitsIntoProgramAndArgumentsAsTheShellTakesThem) {
  const struct {
    const wchar_t* line;
    const wchar_t* program;
    const wchar_t* arguments;
  } cases[] = {
      {L"capscreenmap.exe", L"capscreenmap.exe", L""},
      {L"capscreenmap.exe 1 2", L"capscreenmap.exe", L"1 2"},
      {L"\"C:\\Program Files\\Velmora\\capscreenmap.exe\" /map \"a b\"", L"C:\\Program Files\\Velmora\\capscreenmap.exe",
       L"/map \"a b\""},
      {L"  \"drvclean.exe\"", L"drvclean.exe", L""},
      {L"\"unclosed quote.exe", L"unclosed quote.exe", L""},
      {L"   ", L"", L""},
  };
  for (const auto& c : cases) {
    const auto split = platform::win32::split_command_line(c.line);
    EXPECT_EQ(split.program, c.program) << platform::win32::utf8(c.line);
    EXPECT_EQ(split.arguments, c.arguments) << platform::win32::utf8(c.line);
  }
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
