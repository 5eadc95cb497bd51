// The main window on the desktop while controllers come and go: another
// process plugs and unplugs them through the machine, and the device buttons
// on the screen follow within the monitor's pass and the one-second timer.
#include <QWidget>
#include <string>

#include "AppState.h"
#include "desktop_fixture.h"
#include "platform/os.h"

namespace {

class MainWindowDesktopTest : public DesktopTest {
 protected:
  std::vector<std::wstring> ButtonsOnScreen() const {
    std::vector<std::wstring> texts;
    for (const auto& b : dlg->pm_devices)
      if (WidgetFor(*b)->isVisible()) texts.push_back(b->GetWindowText());
    return texts;
  }
  // velmora-sim run as another process; its change notice reaches the window
  // through the loop, then the monitor's passes until it publishes, and the timer.
  void Machine(const std::vector<std::string>& args) {
    const auto r = velmora_test::run_program("velmora-sim", args);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    RunFor(DeviceMonitor::kPassPeriodMs);  // the monitor's pause, with the window's messages
    PassesUntilPublished();
    RunFor(1000);
  }
};

TEST_F(MainWindowDesktopTest, PluggingAndUnpluggingByAnotherProcessChangeTheButtonsOnTheScreen) {
  StartWithDevices();
  ASSERT_TRUE(ButtonsOnScreen().empty());
  const auto plugged_at = platform::os::now_ms();
  Machine({"plug", "pct"});
  EXPECT_EQ(ButtonsOnScreen(), std::vector<std::wstring>{L"PCTTOUCH0"});
  // The filter driver's installation with its waits and a few passes, not the
  // 60 one-second retries of a controller that never becomes ready.
  EXPECT_LT(platform::os::now_ms() - plugged_at, 30'000u);
  ClickButton(1);
  EXPECT_EQ(ActiveDevice, 1);
  EXPECT_TRUE(WidgetFor(dlg->pct_general)->isVisible());

  Machine({"unplug", "pct1"});
  EXPECT_TRUE(ButtonsOnScreen().empty());
  EXPECT_EQ(ActiveDevice, 0);
}

}  // namespace
