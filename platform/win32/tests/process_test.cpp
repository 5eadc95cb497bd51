/*
 * Exercises the process wrappers with a helper program, win32_test_child.exe, which lies beside
 * the test binary and is started by its full path or as a copy under another name. The child gets
 * a named event and an exit code on its command line. Each test creates the event and either
 * signals it first, so the child ends at once, or signals it later, to see a wait time out. Other
 * tests cover the string helpers that split a command line and put the program folder in front of
 * it, the rule that a program named without a folder comes only from the program's own folder, the
 * registry Run value the child writes, and batch files.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <system_error>

#include "command_line.h"
#include "platform/registry.h"
#include "platform/sync.h"
#include "under_wine.h"
#include "wide_text.h"

namespace {

namespace process = platform::process;

namespace fs = std::filesystem;

// own_directory ends in a backslash, so plain concatenation gives the child's full path.
const std::string child = process::own_directory() + "win32_test_child.exe";

// The test child under another name in a folder.
fs::path copy_child(const fs::path& folder, const std::wstring& name) {
  // Folders are created as needed and an old copy is overwritten, so a leftover from an earlier
  // run does no harm.
  fs::create_directories(folder);
  fs::copy_file(fs::path(process::own_path()).parent_path() / L"win32_test_child.exe", folder / name,
                fs::copy_options::overwrite_existing);
  return folder / name;
}

TEST(Win32Process, WaitsForAChildAndReadsItsExitCode) {
  auto release = platform::sync::Event::create("VelmoraTestChildRelease");
  ASSERT_TRUE(release);
  // The path is quoted because the test folder may contain blanks.
  const auto started = process::start("\"" + child + "\" VelmoraTestChildRelease 7", {process::Show::Hidden, true, {}});
  ASSERT_TRUE(started.valid());
  EXPECT_TRUE(process::running(started));
  // A wait of 50 must return nullopt while the event is still unsignaled.
  EXPECT_EQ(process::wait(started, 50), std::nullopt) << "times out while the child waits";
  release->signal();
  EXPECT_EQ(process::wait(started), 7);
  EXPECT_FALSE(process::running(started));
  // Once the end has been seen, even a zero wait gives the stored code 7.
  EXPECT_EQ(process::wait(started, 0), 7) << "the exit code stays readable";
}

// A program that needs administrator rights is handed to the shell as program
// and arguments. (The consent prompt itself cannot be shown here: Wine starts
// such a program without it, and a test on Windows would wait for a person.)
TEST(Win32Process, ACommandLineSplitsIntoProgramAndArgumentsAsTheShellTakesThem) {
  // Leading blanks are skipped, a quote that never closes takes the rest of the line as the
  // program, and an all-blank line gives two empty strings.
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

TEST(Win32Process, AProgramIsStartedByItsFullPathQuoted) {
  // The folder ends in a backslash; the helper puts it in front of names given without a folder.
  const wchar_t* folder = L"C:\\Program Files\\Velmora\\";
  // A bare name gets the folder and quotes, with its arguments kept as they were; an absolute or
  // UNC path keeps its place but gains quotes; an empty line stays empty.
  const struct {
    const wchar_t* line;
    const wchar_t* started;
  } cases[] = {
      {L"altclick.exe", L"\"C:\\Program Files\\Velmora\\altclick.exe\""},
      {L"calibwiz.exe -D0 -9", L"\"C:\\Program Files\\Velmora\\calibwiz.exe\" -D0 -9"},
      {L"\"remove_scan_pct.bat\"", L"\"C:\\Program Files\\Velmora\\remove_scan_pct.bat\""},
      {L"\"C:\\Windows\\System32\\msinfo32.exe\"", L"\"C:\\Windows\\System32\\msinfo32.exe\""},
      {L"\\\\server\\share\\tool.exe /x", L"\"\\\\server\\share\\tool.exe\" /x"},
      {L"", L""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::win32::with_program_in(c.line, folder), c.started) << platform::win32::utf8(c.line);
}

// Neither the current folder nor PATH can supply a program of the suite.
TEST(Win32Process, AProgramNamedWithoutAFolderIsOnlyTheProgramFoldersOwn) {
  auto release = platform::sync::Event::create("VelmoraTestSiblingRelease");
  ASSERT_TRUE(release);
  // The event is signaled before any start, so a child found by mistake ends at once with 3
  // instead of hanging.
  release->signal();
  // The path is made absolute while the current folder is still the original one.
  const fs::path elsewhere = fs::absolute(L"sibling elsewhere");
  copy_child(elsewhere, L"velmora-sibling.exe");
  // Exit code 4 marks the stray batch file and 5 the one beside the program, so a wrong pick shows
  // in the code.
  std::ofstream(elsewhere / "velmora-sibling.bat") << "@exit 4\r\n";
  // 32768 is the largest size an environment variable can have; path_length is the stored length
  // without the terminator.
  wchar_t path[32768];
  const DWORD path_length = GetEnvironmentVariableW(L"PATH", path, 32768);
  const fs::path current = fs::current_path();
  // The stray folder goes first on PATH, so a PATH search would reach it before anything else.
  SetEnvironmentVariableW(L"PATH", (elsewhere.wstring() + L";" + std::wstring(path, path_length)).c_str());
  fs::current_path(elsewhere);
  const auto from_current = process::start("velmora-sibling.exe VelmoraTestSiblingRelease 3", {process::Show::Hidden, false, {}});
  const auto batch_from_current = process::start("velmora-sibling.bat", {process::Show::Hidden, false, {}});
  // The current folder is restored before the third start, so only PATH could supply that program.
  fs::current_path(current);
  const auto from_path = process::start("velmora-sibling.exe VelmoraTestSiblingRelease 3", {process::Show::Hidden, false, {}});
  // PATH is restored before any assertion runs.
  SetEnvironmentVariableW(L"PATH", std::wstring(path, path_length).c_str());
  EXPECT_FALSE(from_current.valid()) << "found in the current folder";
  EXPECT_FALSE(batch_from_current.valid()) << "batch file found in the current folder";
  EXPECT_FALSE(from_path.valid()) << "found on PATH";

  const fs::path own_folder = fs::path(process::own_path()).parent_path();
  // The copy lies beside the test binary, where start must find it by its bare name.
  const fs::path beside = copy_child(own_folder, L"velmora-sibling.exe");
  std::ofstream(own_folder / "velmora-sibling.bat") << "@exit 5\r\n";
  const auto started = process::start("velmora-sibling.exe VelmoraTestSiblingRelease 3", {process::Show::Hidden, false, {}});
  const auto batch = process::start("velmora-sibling.bat", {process::Show::Hidden, false, {}});
  ASSERT_TRUE(started.valid());
  EXPECT_EQ(process::wait(started), 3);
  ASSERT_TRUE(batch.valid());
  EXPECT_EQ(process::wait(batch), 5) << "a batch file of the program's folder runs by its name";
  // Removal errors are swallowed, so cleanup never fails the test.
  std::error_code ignored;
  fs::remove(beside, ignored);
  fs::remove(own_folder / "velmora-sibling.bat", ignored);
  fs::remove_all(elsewhere, ignored);
}

// The process handle goes once the end has been seen; the exit code stays.
TEST(Win32Process, AnEndedChildsHandleIsClosed) {
  auto release = platform::sync::Event::create("VelmoraTestHandleRelease");
  ASSERT_TRUE(release);
  // Signaled first, so the child exits without waiting.
  release->signal();
  DWORD before = 0, after = 0;
  const auto started = process::start("\"" + child + "\" VelmoraTestHandleRelease 2", {process::Show::Hidden, false, {}});
  ASSERT_TRUE(started.valid());
  // The count is taken after start, while the wrapper still holds the child's process handle; the
  // wait must close exactly that one handle.
  ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &before));
  EXPECT_EQ(process::wait(started), 2);
  ASSERT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &after));
  // A count of zero on both sides means the count is not reported, and the macro then skips under
  // Wine.
  if (before == 0 && after == 0) SKIP_UNDER_WINE("the process's handle count");
  EXPECT_EQ(after, before - 1);
  // The exit code outlives the closed handle.
  EXPECT_EQ(process::wait(started, 0), 2);
  EXPECT_FALSE(process::running(started));
}

// The Run value names the program by its full path in quotes, taken from the
// wide path: a folder with a blank and letters outside the ANSI code page
// comes out whole.
TEST(Win32Process, TheRunValueIsTheQuotedFullPathOfTheProgramsFolder) {
  // The folder name holds a blank and letters outside the ANSI code page.
  const fs::path folder = fs::absolute(L"Velmora \u0422\u0435\u0441\u0442 \u00e9");
  const fs::path copy = copy_child(folder, L"win32_test_child.exe");
  constexpr const char* kKey = "SOFTWARE\\VelmoraTest\\Run";
  ASSERT_EQ(platform::registry::create_key(kKey), platform::registry::Status::Ok);
  // The child, started from the copy in that folder, is asked to write the Run value under kKey
  // with the name ManualRight.
  const auto started = process::start("\"" + platform::win32::utf8(copy.wstring()) + "\" run-value " + kKey + " ManualRight",
                                       {process::Show::Hidden, false, {}});
  ASSERT_TRUE(started.valid());
  EXPECT_EQ(process::wait(started), 0);
  wchar_t value[1024] = {};
  // One wide character is held back so that, with the zeroed array, the text always ends in a
  // terminator.
  DWORD size = sizeof value - sizeof(wchar_t);
  // The Run key is read from the 64-bit view, where both builds keep it.
  HKEY run = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\VelmoraTest\\Run", 0, KEY_READ | KEY_WOW64_64KEY, &run),
            ERROR_SUCCESS);
  EXPECT_EQ(RegGetValueW(run, nullptr, L"ManualRight", RRF_RT_REG_SZ, nullptr, value, &size), ERROR_SUCCESS);
  RegCloseKey(run);
  // Expected: a double quote, the folder joined with the program's file name, and a closing quote.
  EXPECT_EQ(std::wstring(value), L"\"" + (folder / L"altclick.exe").wstring() + L"\"");
  platform::registry::delete_key(kKey);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

TEST(Win32Process, AProgramThatDoesNotExistIsNotStarted) {
  // Default options, and a program that exists nowhere.
  const auto started = process::start("velmora-no-such-program.exe");
  EXPECT_FALSE(started.valid());
  // An invalid process gives no exit code, even for a zero wait.
  EXPECT_EQ(process::wait(started, 0), std::nullopt);
  EXPECT_FALSE(process::running(started));
}

TEST(Win32Process, BatchFilesRunInTheirOwnFolder) {
  const std::filesystem::path folder = std::filesystem::absolute("batch folder");
  std::filesystem::create_directories(folder);
  // An old marker is removed, so only this run can produce one.
  std::filesystem::remove(folder / "marker.txt");
  // The marker path is relative, so the file lands in the batch's folder only when the batch runs
  // there; "done>" with no blank keeps the line exactly "done".
  std::ofstream(folder / "run it.bat") << "@echo off\r\necho done> marker.txt\r\nexit 5\r\n";
  // run_batch gives 0 even though the batch exits with 5.
  EXPECT_EQ(process::run_batch(folder / "run it.bat"), 0) << "the wait's result, not the batch's exit code";
  std::ifstream marker(folder / "marker.txt");
  std::string text;
  std::getline(marker, text);
  EXPECT_EQ(text, "done");
  // The file is closed before the removal, so no open handle holds the folder.
  marker.close();
  // Wine may let go of the ended shell's current folder a little later; a
  // folder left behind is reused by the next run.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

TEST(Win32Process, TheOwnProgramIsKnown) {
  // The test binary checks its own file name and the version the build passes in.
  EXPECT_EQ(process::own_path().filename(), "platform_win32_tests.exe");
  EXPECT_TRUE(process::own_directory().ends_with('\\'));
  EXPECT_EQ(process::own_version(), VELMORA_TEST_VERSION);
}

}  // namespace
