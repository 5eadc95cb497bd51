/*
 * Runs the settings program on a shared X desktop for each test. The desktop is built once per
 * suite and skipped when a tool is missing. StartProgram launches the binary against the test
 * machine's directory and waits for its main window. It then waits for the second registry write
 * naming ProgramPath and for the log to go quiet, and activates the window. LogHas and
 * ExpectShutDown read the machine's event log afterwards.
 */
#include "x_desktop_fixture.h"

#include <algorithm>

using namespace std::chrono_literals;

x_desktop::Desktop* XDesktopTest::desktop_ = nullptr;

nlohmann::json XDesktopTest::profile() const {
  nlohmann::json p = velmora_test::builtin_profile("demo");
  p["devices"] = nlohmann::json::array();
  p["registry"].push_back({{"key", "SOFTWARE\\Velmora"}});
  return p;
}

void XDesktopTest::SetUpTestSuite() {
  // When a tool is missing desktop_ stays null; SetUp skips every test on the same check before
  // dereferencing it.
  if (auto missing = x_desktop::MissingTool()) return;
  desktop_ = new x_desktop::Desktop;
}

void XDesktopTest::TearDownTestSuite() {
  delete desktop_;
  desktop_ = nullptr;
}

void XDesktopTest::SetUp() {
  if (auto missing = x_desktop::MissingTool()) GTEST_SKIP() << "no X desktop: " << *missing;
  ASSERT_FALSE(desktop_->Failed()) << *desktop_->Failed();
  MachineTest::SetUp();
}

std::string XDesktopTest::StartProgram() {
  program_ = desktop_->Start((velmora_test::bin_dir() / "Velmora").string(),
                             {"VELMORA_MACHINE=" + machine_dir().string(), "VELMORA_CLOCK=real"});
  EXPECT_TRUE(program_->Started());
  const std::string window = desktop_->WaitForWindow(program_->Pid(), kTitle, kStartLimit);
  EXPECT_FALSE(window.empty()) << "no main window";
  // The first device list is shown (the function list rebuilt after the
  // start-up's, the title stored again) and the program has gone idle, its
  // pages painted.
  EXPECT_TRUE(x_desktop::PollUntil(
      [&] {
        const auto registry = events("registry");
        // Two ProgramPath writes are needed: the start-up's own and the one after the first device
        // list.
        return std::count_if(registry.begin(), registry.end(), [](const sim::Event& e) {
                 return e.payload.find("ProgramPath") != std::string::npos;
               }) >= 2;
      },
      kStartLimit))
      << "the first device list did not come";
  WaitUntilQuiet();
  if (!window.empty()) desktop_->Activate(window);
  mark_events();
  return window;
}

void XDesktopTest::WaitUntilQuiet() {
  std::size_t seen = 0;
  auto quiet_since = std::chrono::steady_clock::now();
  x_desktop::PollUntil(
      [&] {
        const std::size_t now = events().size();
        // Any change in the log's size restarts the half-second window. With events at 0 and 300
        // ms it returns at about 800 ms, or gives up silently at kStartLimit.
        if (now != seen) seen = now, quiet_since = std::chrono::steady_clock::now();
        return std::chrono::steady_clock::now() - quiet_since >= 500ms;
      },
      kStartLimit);
}

bool XDesktopTest::LogHas(const std::string& kind, const std::string& text) const {
  const auto found = events(kind);
  return std::any_of(found.begin(), found.end(),
                     [&](const sim::Event& e) { return (e.target + " " + e.payload).find(text) != std::string::npos; });
}

void XDesktopTest::ExpectShutDown() {
  const auto code = program_->WaitForExit(kEndLimit);
  ASSERT_TRUE(code.has_value()) << "the program still runs";
  EXPECT_EQ(*code, 0);
  EXPECT_TRUE(LogHas("message", kShutdownNotice)) << "no ServicePackStartChkDevChg at the end";
}
