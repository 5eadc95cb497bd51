// The device monitor's passes on simulated machines: plugging, the filter
// driver installer, forced searches and the last controller removed.
#include "AppState.h"
#include "Libraries.h"
#include "frame_fixture.h"
#include "platform/os.h"
#include "resource.h"
#include "sim/hardware.h"
#include "ui/app.h"
#include "ui/headless.h"

namespace {

class MonitorTest : public FrameTest {};

// A class-0 controller with five collections is never rated ready.
nlohmann::json NeverReadyPct() {
  return {{"kind", "pct"},
          {"collections", {"vendor", "digitizer", "mouse", "configuration", "pen"}},
          {"firmware", {{"firmware_id", "0x20008170"}}}};
}

const wchar_t* WaitText(const CTestListDlg& dlg) {
  return dlg.message.Item<ui::Static>(IDC_MESSAGE_STATIC).GetWindowText().c_str();
}

TEST_F(MonitorTest, PlugsAPctControllerLaterAndShowsItsButtonAfterTheCheck) {
  StartProgram();
  RunFor(200);  // the window's one-second timer runs
  EXPECT_EQ(Pass(), DeviceMonitor::kPassPeriodMs);
  EXPECT_TRUE(dlg->pm_devices.empty());
  plug(Pct());
  ui::PumpMessages();  // the machine's change notice
  EXPECT_EQ(Pass(), DeviceMonitor::kPassPeriodMs) << "ready at the first check, the pass publishes";
  EXPECT_EQ(RefreshDevices, 1);
  EXPECT_FALSE(dlg->message.IsShown());
  EXPECT_EQ(DevNum, 1);
  EXPECT_TRUE(dlg->pm_devices.empty()) << "buttons wait for the main window's timer";
  RunFor(1000);
  EXPECT_EQ(ButtonTexts(), std::vector<std::wstring>{L"PCTTOUCH0"});
  EXPECT_EQ(ActiveDevice, 1);
  EXPECT_EQ(PCTFlag, 1);
  EXPECT_EQ(ShownPage(), &dlg->pct_general);
  EXPECT_EQ(RowTexts().size(), 3u);
}

// Another process plugs and unplugs: the change notice reaches the window at
// its next message, the window has the library re-enumerate, and the
// monitor's passes and the window's timer follow as they do for any change.
TEST_F(MonitorTest, PluggingAndUnpluggingByAnotherProcessAreFollowed) {
  StartProgram();
  ASSERT_EQ(Pass(), DeviceMonitor::kPassPeriodMs);
  const struct {
    std::vector<std::string> args;
    int controllers;
    std::vector<std::wstring> buttons;
  } steps[] = {
      {{"plug", "pct", "--collections", "vendor,digitizer,mouse,configuration", "--firmware-id", "20008170"}, 1,
       {L"PCTTOUCH0"}},
      {{"plug", "pct"}, 2, {L"PCTTOUCH0", L"PCTTOUCH1"}},
      {{"unplug", "pct1"}, 1, {L"PCTTOUCH0"}},
      {{"unplug", "pct2"}, 0, {}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.args[0] + " " + step.args.back());
    const auto r = velmora_test::run_program("velmora-sim", step.args);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(pct::GetPCTTouchPanels(), step.controllers) << "nothing re-enumerates before the notice";
    ui::PumpMessages();
    EXPECT_EQ(pct::GetPCTTouchPanels(), step.controllers);
    platform::os::sleep_ms(DeviceMonitor::kPassPeriodMs);
    PassesUntilPublished();
    RunFor(1000);
    EXPECT_EQ(ButtonTexts(), step.buttons);
  }
}

TEST_F(MonitorTest, AControllerNeverReadyIsAcceptedAfterSixtyRetriesASecondApart) {
  StartProgram();
  Pass();
  plug(NeverReadyPct());
  ui::PumpMessages();  // the machine's change notice
  const auto start = platform::os::now_ms();
  for (int retry = 1; retry <= DeviceMonitor::kMaxPctChecks; ++retry) {
    ASSERT_EQ(Pass(), DeviceMonitor::kRetryPeriodMs) << "retry " << retry;
    ASSERT_EQ(monitor->CheckTimes(), retry);
    RunFor(DeviceMonitor::kRetryPeriodMs);
    ASSERT_TRUE(dlg->pm_devices.empty()) << "no button before the count is accepted";
    ASSERT_TRUE(dlg->message.IsShown());
  }
  EXPECT_STREQ(WaitText(*dlg), L"Initializing Touch Devices, please wait...");
  EXPECT_EQ(platform::os::now_ms() - start, 60u * 1000);
  EXPECT_EQ(Pass(), DeviceMonitor::kPassPeriodMs) << "the 61st check accepts the count and publishes";
  EXPECT_EQ(monitor->CheckTimes(), 0);
  EXPECT_EQ(PCTNum, 1);
  EXPECT_EQ(DevNum, 1);
  ui::PumpMessages();
  EXPECT_FALSE(dlg->message.IsShown());
  RunFor(1000);
  EXPECT_EQ(ButtonTexts(), std::vector<std::wstring>{L"PCTTOUCH0"});
}

TEST_F(MonitorTest, RunsTheFilterDriverInstallerOnceForAResistivePanelWithoutIt) {
  StartProgram();
  plug({{"kind", "resistive"}, {"bus", "usb"}, {"filter", false}});
  ui::PumpMessages();  // the machine's change notice
  mark_events();
  EXPECT_EQ(Pass(), 0u) << "the pass ends at once after the installer";
  EXPECT_TRUE(monitor->UpdatePending());
  PassesUntilPublished();
  int installers = 0;
  for (const auto& e : events("process")) installers += e.target.find("resfltsetup") != std::string::npos;
  EXPECT_EQ(installers, 1);
  EXPECT_EQ(RefreshDevices, 1) << "the following pass publishes the list";
  EXPECT_FALSE(monitor->UpdatePending());
}

TEST_F(MonitorTest, ASearchWithUnchangedHardwareStillPublishes) {
  plug(ResistiveUsb());
  StartWithDevices();
  ASSERT_EQ(dlg->pm_devices.size(), 1u);
  auto& search = *dlg->advance.GetDlgItem(IDC_FIND_RS232);
  search.EnableWindow(false);
  ui::BeginWaitCursor();
  SearchFromPCTPage = 0;
  ForceListUpdate = 1;
  PassesUntilPublished();
  EXPECT_EQ(RefreshDevices, 1);
  EXPECT_EQ(ForceListUpdate, 0);
  EXPECT_TRUE(search.IsWindowEnabled());
  EXPECT_FALSE(ui::WaitCursorShown());
}

// A change that arrives between a publish and the window's timer is in the
// libraries' tables when the buttons are rebuilt; if it is undone before the
// monitor's next pass, the monitor sees its old counts again. The rebuild
// asks for another publish, so no button outlives its controller.
TEST_F(MonitorTest, ARebuildThatSawAnotherListThanThePublishedOneIsPublishedAgain) {
  plug(Pct());
  StartWithDevices();
  ASSERT_EQ(ButtonTexts(), std::vector<std::wstring>{L"PCTTOUCH0"});
  ForceListUpdate = 1;
  PassesUntilPublished();
  ASSERT_EQ(RefreshDevices, 1);
  const std::string extra = plug(Pct("0x0102"));
  ui::PumpMessages();  // the machine's change notice: the window has the library re-enumerate
  RunFor(1000);
  ASSERT_EQ(ButtonTexts().size(), 2u) << "the rebuild shows what the tables hold";
  sim::hardware::unplug(extra);
  ui::PumpMessages();
  PassesUntilPublished();
  PassesUntilPublished();
  RunFor(1000);
  EXPECT_EQ(ButtonTexts(), std::vector<std::wstring>{L"PCTTOUCH0"});
  EXPECT_EQ(DevNum, 1);
}

// The monitor waits for the GUI thread to hide its wait dialog, and the GUI
// thread may run its timer first: the rebuild that runs then must see the
// count just published, or it takes the publish for a stale one and has the
// list published (and the controllers' identities read) once more.
TEST_F(MonitorTest, ARebuildRunWhileThePublishHidesTheWaitDialogAsksForNoSecondPublish) {
  plug(Pct());
  StartProgram();
  RunFor(200);  // the window's one-second timer runs
  struct TimerBeforeHide : MonitorWindows {
    std::shared_ptr<MonitorWindows> window;
    void ShowWaitDialog(int mode) override { window->ShowWaitDialog(mode); }
    void HideWaitDialog() override {
      if (RefreshDevices) ui::headless::RunFor(1000);
      window->HideWaitDialog();
    }
    void SearchDone(bool pct_page) override { window->SearchDone(pct_page); }
  } windows;
  windows.window = dlg->MonitorLink();
  monitor = std::make_unique<DeviceMonitor>(windows);
  monitor->Start();
  PassesUntilPublished();
  ASSERT_EQ(ButtonTexts(), std::vector<std::wstring>{L"PCTTOUCH0"}) << "the rebuild ran inside the publish";
  EXPECT_EQ(ForceListUpdate, 0);
  const int publishes = MonitorPasses;
  PassesUntilPublished();
  EXPECT_EQ(RefreshDevices, 0) << "no second publish";
  EXPECT_EQ(MonitorPasses, publishes + 1);
}

// No service took the rescan, so no answer comes: the list is published at
// once instead of after the 10 s the answer may take.
TEST_F(MonitorTest, WithoutTheServiceThePublishWaitsForNoAnswer) {
  auto p = profile();
  p["windows"] = nlohmann::json::array();
  reinit(p);
  plug(Pct());
  StartProgram();
  const auto before = platform::os::now_ms();
  EXPECT_EQ(Pass(), DeviceMonitor::kPassPeriodMs);
  EXPECT_EQ(RefreshDevices, 1);
  EXPECT_LT(platform::os::now_ms() - before, DeviceMonitor::kScanWaitMs);
}

TEST_F(MonitorTest, RemovingTheLastControllerRemovesEveryButton) {
  const std::string id = plug(Pct());
  StartWithDevices();
  ASSERT_EQ(dlg->pm_devices.size(), 1u);
  sim::hardware::unplug(id);
  ui::PumpMessages();  // the machine's change notice
  PassesUntilPublished();
  RunFor(1000);
  EXPECT_TRUE(dlg->pm_devices.empty());
  EXPECT_EQ(ActiveDevice, 0);
  EXPECT_EQ(PCTFlag, 0);
  EXPECT_EQ(ShownPage(), &dlg->general);
}

}  // namespace

namespace {

TEST_F(MonitorTest, WaitDialogShowsTheTextOfItsModeWhenPainted) {
  StartProgram();
  const std::pair<int, const wchar_t*> cases[] = {
      {1, L"Initializing Touch Devices, please wait..."},
      {2, L"Installing Projected Capacitive Touch Panel Driver,Please wait..."},
      {3, L"Scanning for devices, Please wait..."},
      {7, L"Installing Multi-monitor Driver,Please wait..."},
  };
  for (const auto& [mode, text] : cases) {
    dlg->MonitorLink()->ShowWaitDialog(mode);
    ui::PumpMessages();
    EXPECT_TRUE(dlg->message.IsShown());
    EXPECT_EQ(dlg->message.Item<ui::Static>(IDC_MESSAGE_STATIC).GetWindowText(), text) << mode;
  }
  dlg->MonitorLink()->HideWaitDialog();
  EXPECT_FALSE(dlg->message.IsShown());
}

TEST_F(MonitorTest, ALinkOutlivingTheWindowTouchesNothing) {
  StartProgram();
  auto link = dlg->MonitorLink();
  dlg->DestroyWindow();
  dlg.reset();
  link->ShowWaitDialog(1);
  link->SearchDone(true);
  link->HideWaitDialog();
}

}  // namespace
