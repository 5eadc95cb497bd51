// The device monitor's passes on simulated machines: plugging, the filter
// driver installer, forced searches and the last controller removed.
#include "AppState.h"
#include "frame_fixture.h"
#include "resource.h"
#include "sim/hardware.h"
#include "ui/app.h"
#include "ui/headless.h"

namespace {

class MonitorTest : public FrameTest {};

TEST_F(MonitorTest, PlugsAPctControllerLaterAndShowsItsButtonAfterTheCheck) {
  StartProgram();
  Pass();
  EXPECT_TRUE(dlg->pm_devices.empty());
  plug(Pct());
  dlg->SendMessage(ui::WM_DEVICECHANGE);
  const auto pause = Pass();
  if (pause == DeviceMonitor::kRetryPeriodMs) {
    // The stack is not ready yet: the wait dialog says so, and no button exists.
    ui::PumpMessages();
    EXPECT_TRUE(dlg->message.IsShown());
    EXPECT_EQ(dlg->message.Item<ui::Static>(IDC_MESSAGE_STATIC).GetWindowText(),
              L"Initializing Touch Devices, please wait...");
    RunFor(1000);
    EXPECT_TRUE(dlg->pm_devices.empty());
  }
  PassesUntilPublished();
  EXPECT_EQ(RefreshDevices, 1);
  EXPECT_FALSE(dlg->message.IsShown());
  EXPECT_EQ(DevNum, 1);
  RunFor(1000);
  EXPECT_EQ(ButtonTexts(), std::vector<std::wstring>{L"PCTTOUCH0"});
  EXPECT_EQ(ActiveDevice, 1);
  EXPECT_EQ(PCTFlag, 1);
  EXPECT_EQ(ShownPage(), &dlg->pct_general);
  EXPECT_EQ(RowTexts().size(), 3u);
}

TEST_F(MonitorTest, RunsTheFilterDriverInstallerOnceForAResistivePanelWithoutIt) {
  StartProgram();
  plug({{"kind", "resistive"}, {"bus", "usb"}, {"filter", false}});
  dlg->SendMessage(ui::WM_DEVICECHANGE);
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

TEST_F(MonitorTest, RemovingTheLastControllerRemovesEveryButton) {
  const std::string id = plug(Pct());
  StartWithDevices();
  ASSERT_EQ(dlg->pm_devices.size(), 1u);
  sim::hardware::unplug(id);
  dlg->SendMessage(ui::WM_DEVICECHANGE);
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
