// The multi-monitor page on the desktop: a display's context menu splits it,
// and a click on a display starts the mapping program for it.
#include <string>

#include "desktop_fixture.h"
#include "pages/resistive_panel.h"
#include "platform/registry.h"
#include "resource.h"
#include "sim/displays.h"

namespace {

constexpr const char* kSettingsKey = "SOFTWARE\\Velmora";

class MonitorPageDesktopTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    platform::registry::create_key(kSettingsKey);
    sim::displays::set_layout({{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}});
    plug(resistive_panel::Entry("usb"));
    StartWithDevices();
    // The page is listed only when the main window's switch says so; shown, it works like this.
    dlg->monitor.ShowWindow(true);
    Settle();
  }
  std::vector<ui::Button*> DisplayButtons() const {
    std::vector<ui::Button*> out;
    for (int id = IDC_DISPLAY_BUTTON_FIRST; id <= IDC_DISPLAY_BUTTON_LAST; ++id)
      if (auto* b = dynamic_cast<ui::Button*>(dlg->monitor.GetDlgItem(id))) out.push_back(b);
    return out;
  }
  std::vector<std::wstring> Labels() const {
    std::vector<std::wstring> out;
    for (auto* b : DisplayButtons()) out.push_back(b->GetWindowText());
    return out;
  }
  static int Split(const char* name) { return static_cast<int>(platform::registry::get_dword(kSettingsKey, name).value_or(0)); }
};

TEST_F(MonitorPageDesktopTest, ContextMenuSplitsADisplayAndAClickMapsOne) {
  ASSERT_EQ(Labels(), (std::vector<std::wstring>{L"1", L"2"}));
  AnswerMenuItem(0);  // two columns
  RightClick(*DisplayButtons().at(0));
  EXPECT_EQ(Split("SplitDisplay"), 1);
  EXPECT_EQ(Split("SplitType"), 1);
  EXPECT_EQ(Split("SplitNumber"), 2);
  EXPECT_EQ(Labels(), (std::vector<std::wstring>{L"1-1", L"2", L"1-2"}));

  mark_events();
  Click(*DisplayButtons().at(1));
  EXPECT_EQ(StartedPrograms(), std::vector<std::string>{"shown same-group resscreenmap.exe  -2"});
  EXPECT_TRUE(dlg->IsShown());
}

}  // namespace
