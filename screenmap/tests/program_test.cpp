// The built capscreenmap program as a child process on the simulated machine,
// started directly and by caplib's ExecuteMapDevice, with touches injected
// through the machine while it runs.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>

#include <gmock/gmock.h>

#include "caplib/caplib.h"
#include "screenmap_fixture.h"
#include "sim/touch.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 30s;

// Our child processes that run capscreenmap, by process id.
std::vector<pid_t> RunningTools() {
  std::vector<pid_t> found;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::ifstream children(task.path() / "children");
    for (pid_t pid; children >> pid;) {
      std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
      std::string name;
      if (std::getline(comm, name) && name == "capscreenmap") found.push_back(pid);
    }
  }
  return found;
}

class ProgramTest : public ScreenMapTest {
 protected:
  void SetUp() override {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ScreenMapTest::SetUp();
  }

  // Runs `start` (which waits for the tool) and touches the panel, as a user
  // would, until it returns; a tool still running after kPatience is stopped.
  template <class Start>
  auto TouchWhileRunning(const std::string& device_id, Start start) {
    auto result = std::async(std::launch::async, start);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    std::string reason;
    while (result.wait_for(20ms) != std::future_status::ready) {
      EXPECT_TRUE(sim::touch(device_id, reason)) << reason;
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "capscreenmap did not end after touches";
        for (const pid_t pid : RunningTools()) ::kill(pid, SIGKILL);
      }
    }
    return result.get();
  }

  // A configured controller bound to the second of two displays; then the
  // second display goes, so that a binding now must change it back to the first.
  std::string PanelBoundToASecondDisplayThatIsGone() {
    const std::string panel = plug(Pct());
    SetDisplays({{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}});
    SetUpPctControllers();
    GetPCTScreens();
    SetPCTScreenNumber(0, 1);
    WriteToFlash(0);
    EXPECT_EQ(StoredPctDisplay(0, true), 1);
    SetDisplays({{0, 0, 1920, 1080}});
    return panel;
  }
};

TEST_F(ProgramTest, TheProgramBindsTheTouchedPanelAndEndsWithCodeZero) {
  const std::string panel = PanelBoundToASecondDisplayThatIsGone();
  const auto run = TouchWhileRunning(panel, [] { return velmora_test::run_program("capscreenmap", {}); });

  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(FilterDisplayNumber(panel), 0);
  EXPECT_EQ(StoredPctDisplay(0, true), 0);
  EXPECT_EQ(StoredPctDisplay(0, false), 0);
}

TEST_F(ProgramTest, ExecuteMapDeviceStartsTheProgramFromTheProgramFolderAndWaitsForIt) {
  const std::string panel = PanelBoundToASecondDisplayThatIsGone();
  InitialPCTReslib(0, 1);
  mark_events();
  const int result = TouchWhileRunning(panel, [] { return ExecuteMapDevice(); });

  EXPECT_EQ(result, 1);
  std::vector<std::string> started;
  for (const auto& event : events("process")) started.push_back(event.target + " " + event.payload);
  EXPECT_THAT(started, testing::Contains(testing::StartsWith("capscreenmap.exe ")));
  EXPECT_EQ(StoredPctDisplay(0, true), 0) << "the program ran and bound the panel";
}

TEST_F(ProgramTest, TheProgramEndsAtOnceWhenThereIsNothingToMapOrItRunsAlready) {
  EXPECT_EQ(velmora_test::run_program("capscreenmap", {}).exit_code, 0) << "no controller";

  plug(Pct());
  bool held = false;
  const auto first = platform::sync::NamedMutex::create("capscreenmap_exe", held);
  EXPECT_EQ(velmora_test::run_program("capscreenmap", {}).exit_code, 1) << "a second instance";
}

}  // namespace
