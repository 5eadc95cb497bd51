/*
 * Tests starting and waiting on child processes. It covers Windows-style command-line splitting,
 * suite programs found only beside the running program, batch files whose Devcon lines act on the
 * simulated device tree, and the events each start logs. A shell script written beside the test
 * binary stands in for a suite program. It writes its working folder, arguments and clock mode to
 * standin.out in the machine folder, and while HOLD is set it loops until a release file appears.
 * Tests compare that record and the machine's events with what should have run.
 */
#include "platform/process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/devices.h"
#include "platform/os.h"
#include "velmora_test/machine_test.h"

namespace fs = std::filesystem;
namespace process = platform::process;
namespace devices = platform::devices;

namespace {

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_file(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Backslashes are literal unless a quote follows. 2n backslashes before a quote give n backslashes
// and the quote toggles quoting; 2n+1 give n and a literal quote. Two quotes inside quotes give
// one quote. An unclosed quote runs to the end.
TEST(CommandLine, SplitsAsWindowsPrograms) {
  const struct {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {"capscreenmap.exe", {"capscreenmap.exe"}},
      {"  sketchprobe.exe   -D0\t-M1  ", {"sketchprobe.exe", "-D0", "-M1"}},
      {"", {}},
      {"\"C:\\Program Files\\x.exe\" a b", {"C:\\Program Files\\x.exe", "a", "b"}},
      // The program word takes no escapes: it ends at its closing quote.
      {"\"C:\\dir\\\"x", {"C:\\dir\\", "x"}},
      {"Devcon.exe remove \"USB\\VID_2575&PID_0101*\"", {"Devcon.exe", "remove", "USB\\VID_2575&PID_0101*"}},
      {"p \"a b\" c", {"p", "a b", "c"}},
      {"p a\\b \\\\server", {"p", "a\\b", "\\\\server"}},
      {"p a\\\"b", {"p", "a\"b"}},
      {"p a\\\\\"b c\"", {"p", "a\\b c"}},
      {"p a\\\\\\\"b", {"p", "a\\\"b"}},
      {"p \"\" x", {"p", "", "x"}},
      {"p \"a\"\"b\"", {"p", "a\"b"}},
      {"p \"open", {"p", "open"}},
  };
  for (const auto& c : cases) EXPECT_EQ(process::split_command_line(c.line), c.words) << c.line;
}

// Children are real processes: a shell script stands in for a suite program.
class ProcessTest : public velmora_test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    // Children get work_ as their working folder, so standin.out's first line shows which folder
    // they ran in.
    work_ = machine_dir() / "work";
    fs::create_directories(work_);
    // Beside the running program, under a name of its own; found without regard to case.
    standin_ = fs::path(process::own_directory()) / ("standin-" + std::to_string(::getpid()));
    // Exits with its first argument, or 0 when there is none. HOLD together with a missing release
    // file keeps it looping.
    write_file(standin_,
               "#!/bin/sh\n"
               "out=\"$VELMORA_MACHINE/standin.out\"\n"
               "pwd > \"$out\"\n"
               "for a in \"$@\"; do echo \"[$a]\" >> \"$out\"; done\n"
               "echo \"clock=$VELMORA_CLOCK\" >> \"$out\"\n"
               "while [ -n \"$HOLD\" ] && [ ! -e \"$VELMORA_MACHINE/release\" ]; do sleep 0.01; done\n"
               "exit \"${1:-0}\"\n");
    fs::permissions(standin_, fs::perms::owner_all);
  }
  void TearDown() override {
    fs::remove(standin_);
    ::unsetenv("HOLD");
    MachineTest::TearDown();
  }

  std::string standin_command() const { return "STANDIN-" + std::to_string(::getpid()) + ".exe"; }
  std::string standin_output() const { return read_file(machine_dir() / "standin.out"); }

  fs::path work_;
  fs::path standin_;
};

TEST_F(ProcessTest, RunsSuiteProgramBesideTheRunningProgram) {
  const std::string line = standin_command() + " 7 \"two words\"";
  const auto child = process::start(line, {process::Show::Hidden, true, work_});
  ASSERT_TRUE(child.valid());
  EXPECT_EQ(process::wait(child), 7);
  EXPECT_FALSE(process::running(child));
  EXPECT_EQ(process::wait(child), 7);  // the exit code stays known
  EXPECT_EQ(standin_output(), work_.string() + "\n[7]\n[two words]\nclock=virtual\n");

  const auto started = events("process");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].target, standin_command());
  // The payload is the show mode, the group choice and the full command line.
  EXPECT_EQ(started[0].payload, "hidden new-group " + line);
}

TEST_F(ProcessTest, WaitWithLimitTimesOutWhileTheChildRuns) {
  ::setenv("HOLD", "1", 1);
  const auto child = process::start(standin_command() + " 3", {process::Show::Shown, true, {}});
  ASSERT_TRUE(child.valid());
  EXPECT_TRUE(process::running(child));
  EXPECT_EQ(::getpgid(static_cast<pid_t>(child.id())), child.id());  // leads a group of its own

  const auto before = platform::os::now_ms();
  // The 200 ms limit returns no value while the child runs, and at least 200 ms pass on the clock.
  EXPECT_EQ(process::wait(child, 200), std::nullopt);
  EXPECT_GE(platform::os::now_ms() - before, 200u);
  EXPECT_TRUE(process::running(child));

  write_file(machine_dir() / "release", "");
  EXPECT_EQ(process::wait(child), 3);
  EXPECT_FALSE(process::running(child));
}

TEST_F(ProcessTest, UnknownProgramGivesInvalidProcess) {
  // Every line gives an invalid handle, which wait and running treat as no process. Only the first
  // start's event is checked: default options, logged as shown and same-group, plus not-started.
  for (const char* line : {"no-such-program.exe", "", "/no/such/file", "missing.bat"}) {
    const auto child = process::start(line);
    EXPECT_FALSE(child.valid()) << line;
    EXPECT_EQ(process::wait(child), std::nullopt);
    EXPECT_FALSE(process::running(child));
  }
  EXPECT_EQ(events("process").front().payload, "shown same-group not-started no-such-program.exe");
}

TEST_F(ProcessTest, SimulatedProgramRunsAsAChildOnTheSameMachine) {
  // A suite program the simulator knows runs as a child. Its event names it in lower case without
  // the extension, with the arguments as given.
  const auto child = process::start("SketchProbe.exe -D0 -M1");
  ASSERT_TRUE(child.valid());
  EXPECT_EQ(process::wait(child), 0);
  const auto ran = events("program");
  ASSERT_EQ(ran.size(), 1u);
  EXPECT_EQ(ran[0].target, "sketchprobe");
  EXPECT_EQ(ran[0].payload, "-D0 -M1");
}

TEST_F(ProcessTest, KnowsItself) {
  EXPECT_EQ(process::own_path().filename(), "platform_tests");
  // own_directory ends with a slash after the binary's folder, and the version has four dotted
  // numbers.
  EXPECT_EQ(process::own_directory(), process::own_path().parent_path().string() + "/");
  EXPECT_TRUE(std::regex_match(process::own_version(), std::regex(R"(\d+\.\d+\.\d+\.\d+)")));
}

constexpr const char* kUsb1 = "USB\\VID_2575&PID_0101\\5&1A2B3C4D&0&1";
constexpr const char* kUsb2 = "USB\\VID_2575&PID_0102\\5&1A2B3C4E&0&1";
constexpr const char* kMouse1 = "HID\\VID_2575&PID_0101&COL02\\7&2A3B4C5D&0&0001";

bool disabled(const char* instance_id) {
  // True only when the status call succeeds, the problem flag is set and the problem is the
  // disabled code. A missing node gives false.
  const auto status = devices::node_status(instance_id);
  return status.result == devices::CmResult::Success && (status.status & devices::kHasProblem) &&
         status.problem == devices::kProblemDisabled;
}

bool present(const char* instance_id) {
  // A failed listing counts as not present.
  const auto list = devices::list_devices("", true);
  return list && std::any_of(list->begin(), list->end(), [&](const auto& d) { return d.instance_id == instance_id; });
}

TEST_F(ProcessTest, BatchRunsItsDevconLinesFromItsOwnFolder) {
  const fs::path disable = work_ / "disable_pct.bat";
  // The trailing * makes the id a prefix, so only PID_0101's USB node is disabled, not PID_0102's.
  // One run logs one batch, one process and one devcon event.
  write_file(disable, "Devcon.exe disable \"USB\\VID_2575&PID_0101*\"\n");
  EXPECT_EQ(process::run_batch(disable), 0);
  EXPECT_TRUE(disabled(kUsb1));
  EXPECT_FALSE(disabled(kUsb2));

  const auto batches = events("batch");
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].target, disable.string());
  const auto started = events("process");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].target, "Devcon.exe");
  const auto acted = events("devcon");
  ASSERT_EQ(acted.size(), 1u);
  EXPECT_EQ(acted[0].target, kUsb1);

  const fs::path enable = work_ / "enable_pct.bat";
  // The lower-case id matches the same node.
  write_file(enable, "Devcon.exe enable \"usb\\vid_2575&pid_0101*\"\n");
  EXPECT_EQ(process::run_batch(enable), 0);
  EXPECT_FALSE(disabled(kUsb1));

  // Without '*' the id must match whole; a rescan brings removed hardware back.
  const fs::path remove = work_ / "remove_pct_mouse.bat";
  // CRLF line ends. The first line names no node whole and removes nothing. The second removes the
  // COL02 collection, while the USB node stays present.
  write_file(remove, "Devcon.exe remove \"HID\\VID_2575&PID_0101\"\r\nDevcon.exe remove \"HID\\VID_2575&PID_0101&COL02\"\r\n");
  EXPECT_EQ(process::run_batch(remove), 0);
  EXPECT_FALSE(present(kMouse1));
  EXPECT_TRUE(present(kUsb1));
  const fs::path scan = work_ / "scandevice.bat";
  write_file(scan, "Devcon.exe rescan\n");
  EXPECT_EQ(process::run_batch(scan), 0);
  EXPECT_TRUE(present(kMouse1));
}

TEST_F(ProcessTest, BatchStartedByNameIsTheProgramFoldersAndGivesTheExitCodeOfItsLastLine) {
  const fs::path batch = fs::path(process::own_directory()) / ("scan-" + std::to_string(::getpid()) + ".bat");
  write_file(batch, "@echo off\nrem nothing to do\nno-such-tool.exe\n" + standin_.string() + " 4\n");
  write_file(work_ / batch.filename(), "@echo off\n" + standin_.string() + " 9\n");
  // Named without a folder, the batch is taken from the program folder, although work_ holds a
  // batch of the same name that would give 9.
  const auto child = process::start(batch.filename().string(), {process::Show::Hidden, false, work_});
  EXPECT_EQ(process::wait(child), 4) << "the program folder's batch, not the working folder's";
  fs::remove(batch);
  EXPECT_EQ(standin_output(), work_.string() + "\n[4]\nclock=virtual\n");
}

// A program named without a folder is never one of the current folder or of PATH.
TEST_F(ProcessTest, AProgramNamedWithoutAFolderIsOnlyLookedForInTheProgramFolder) {
  const std::string name = "velmora-sibling-" + std::to_string(::getpid());
  // The program sits in the current folder and first on PATH, yet start fails. Copied beside the
  // running program, it runs and returns 6.
  fs::copy_file(standin_, work_ / name);
  const fs::path before = fs::current_path();
  fs::current_path(work_);
  const std::string path = ::getenv("PATH");
  ::setenv("PATH", (work_.string() + ":" + path).c_str(), 1);
  // PATH and the current folder are restored before any check, so a failing check cannot leave
  // them changed.
  const auto from_elsewhere = process::start(name + ".exe", {process::Show::Hidden, false, work_});
  ::setenv("PATH", path.c_str(), 1);
  fs::current_path(before);
  EXPECT_FALSE(from_elsewhere.valid());

  fs::copy_file(standin_, fs::path(process::own_directory()) / name);
  const auto beside = process::start(name + ".exe 6", {process::Show::Hidden, false, work_});
  EXPECT_EQ(process::wait(beside), 6);
  fs::remove(fs::path(process::own_directory()) / name);
}

// The machine's platform tools answer at their full path in its system folder.
TEST_F(ProcessTest, APlatformToolRunsByItsPathInTheSystemFolder) {
  const fs::path devcon = devices::system_root() / "System32" / "Devcon.exe";
  // The quoted full path under the machine's system root runs the simulated tool. The same name in
  // another folder is not started.
  const auto child = process::start("\"" + devcon.string() + "\" rescan", {process::Show::Hidden, false, {}});
  ASSERT_TRUE(child.valid());
  EXPECT_EQ(process::wait(child), 0);
  EXPECT_EQ(events("devcon").at(0).payload, "rescan");
  EXPECT_FALSE(process::start("\"" + (work_ / "Devcon.exe").string() + "\" rescan").valid()) << "not elsewhere";
}

TEST_F(ProcessTest, MissingBatchIsNotStarted) {
  // A missing batch gives no exit code and logs a not-started batch event.
  EXPECT_EQ(process::run_batch(work_ / "missing.bat"), std::nullopt);
  EXPECT_EQ(events("batch").at(0).payload, "not-started");
}

}  // namespace
