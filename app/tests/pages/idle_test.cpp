// Idle means idle: with any page of either controller family open and nobody
// touching anything, the program paints nothing and exchanges nothing with
// the machine.
#include <string>

#include "AppState.h"
#include "frame_fixture.h"
#include "platform/registry.h"
#include "resistive_panel.h"
#include "resource.h"
#include "ui/headless.h"

namespace {

constexpr std::uint64_t kIdleMs = 5000;

class IdleTest : public FrameTest {
 protected:
  // Every row of the function list of the active controller, the page of each
  // left open for a while; the page must not repaint or touch the machine.
  void ExpectEveryPageIdle(const std::string& family) {
    const auto rows = RowTexts();
    ASSERT_FALSE(rows.empty());
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
      ClickRow(row);
      if (dlg->passwd.IsShown()) Unlock();
      SettingsPage* page = ShownPage();
      ASSERT_NE(page, nullptr) << family << " row " << row;
      RunFor(1500);  // what a page starts on being shown settles first
      mark_events();
      const int page_paints = ui::headless::PaintCount(*page), frame_paints = ui::headless::PaintCount(*dlg);
      RunFor(kIdleMs);
      const auto logged = events();
      EXPECT_TRUE(logged.empty()) << family << " row " << row << " (" << std::string(rows[row].begin(), rows[row].end())
                                  << "): " << logged.size() << " events, first: " << logged.front().kind << " "
                                  << logged.front().target << " " << logged.front().payload;
      EXPECT_EQ(ui::headless::PaintCount(*page), page_paints) << family << " row " << row;
      EXPECT_EQ(ui::headless::PaintCount(*dlg), frame_paints) << family << " row " << row;
    }
  }
  void Unlock() {
    auto& edit = dlg->passwd.Item<ui::Edit>(IDC_PASSWD_EDIT);
    ASSERT_TRUE(edit.UserType(L"mw63019472"));
    ui::PressKey(edit, ui::VK_RETURN);
    ui::PumpMessages();
  }
};

TEST_F(IdleTest, EveryResistivePageIsQuietWhileLeftOpen) {
  platform::registry::set_dword("SOFTWARE\\Velmora", "Edge", 1);
  plug(resistive_panel::Entry("usb"));
  StartWithDevices();
  ASSERT_EQ(PCTFlag, 0);
  ui::PressKey(dlg->Item<ui::ListView>(IDC_FUNCTION_LIST), ui::VK_F5);  // the factory row too
  ExpectEveryPageIdle("resistive");
}

TEST_F(IdleTest, EveryPctPageIsQuietWhileLeftOpen) {
  plug(Pct());
  StartWithDevices();
  ASSERT_EQ(PCTFlag, 1);
  ExpectEveryPageIdle("pct");
}

}  // namespace
