// The buttons that start programs or searches, on the desktop: the drawing
// tests and calibrations of the information and advanced pages, the System
// Information tool, and the device searches that find a controller plugged
// without notice and put its button on the screen.
#include <QWidget>
#include <string>

#include "AppState.h"
#include "desktop_fixture.h"
#include "pages/resistive_panel.h"
#include "platform/registry.h"
#include "resource.h"

namespace {

constexpr int kAdvanceRow = 3;

class ToolsDesktopTest : public DesktopTest {
 protected:
  bool Enabled(const ui::Dialog& page, int id) const { return page.GetDlgItem(id)->IsWindowEnabled(); }
  // The device buttons a person sees.
  std::vector<std::wstring> ButtonsOnScreen() const {
    std::vector<std::wstring> texts;
    for (const auto& b : dlg->pm_devices)
      if (WidgetFor(*b)->isVisible()) texts.push_back(b->GetWindowText());
    return texts;
  }
  // A search started with the page's button: disabled until the monitor's
  // next list, which then shows `buttons`.
  void ExpectSearchFinds(SettingsPage& page, const std::vector<std::wstring>& buttons) {
    ClickControl(page, IDC_FIND_RS232);
    EXPECT_FALSE(Enabled(page, IDC_FIND_RS232));
    PassesUntilPublished();
    RunFor(1000);
    EXPECT_TRUE(Enabled(page, IDC_FIND_RS232));
    EXPECT_EQ(ButtonsOnScreen(), buttons);
  }
};

TEST_F(ToolsDesktopTest, ResistiveInformationPageRunsCalibrationAndDrawingTest) {
  PlugAndChoose(resistive_panel::Entry("usb"), 0);
  ASSERT_EQ(ShownPage(), &dlg->general);
  ExpectClickRunsProgram(dlg->general, IDC_9POINTS_BUTTON, "calibwiz.exe -D0 -9", "-D0 -9");
  ExpectClickRunsProgram(dlg->general, IDC_FREE_DRAW, "sketchprobe.exe -D0", "-D0");
}

TEST_F(ToolsDesktopTest, PctInformationPageRunsTheDrawingTestAndSearches) {
  PlugAndChoose(Pct(), 0);
  ASSERT_EQ(ShownPage(), &dlg->pct_general);
  ExpectClickRunsProgram(dlg->pct_general, IDC_FREE_DRAW, "sketchprobe.exe -D0 -M1", "-D0 -M1");
  plug(Pct("0x0102"));  // without a device-change message: only the search finds it
  ExpectSearchFinds(dlg->pct_general, {L"PCTTOUCH0", L"PCTTOUCH1"});
}

TEST_F(ToolsDesktopTest, AdvancedPageRunsCalibrationsTheSystemToolAndSearches) {
  constexpr const char* kSystemInfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSInfo";
  platform::registry::create_key(kSystemInfoKey);
  platform::registry::set_string(kSystemInfoKey, "Path", "C:\\Windows\\msinfo32.exe");
  PlugAndChoose(resistive_panel::Entry("usb"), kAdvanceRow);
  AdvanceDlg& page = dlg->advance;
  ASSERT_EQ(ShownPage(), &page);
  ExpectClickRunsProgram(page, IDC_4PNTS_BUTTON, "calibwiz.exe -D0 -4", "-D0 -4");
  ExpectClickRunsProgram(page, IDC_25POINTS_BUTTON, "calibwiz.exe -D0 -25", "-D0 -25");

  mark_events();
  ClickControl(page, IDC_SYSTEM_TOOL);
  EXPECT_EQ(StartedPrograms(), std::vector<std::string>{"shown new-group \"C:\\Windows\\msinfo32.exe\""});

  platform::registry::create_key("SOFTWARE\\VelmoraRes");
  platform::registry::set_dword("SOFTWARE\\VelmoraRes", "Rs232", 1);
  plug(resistive_panel::Entry("rs232"));
  ExpectSearchFinds(page, {L"Velmora USB Touch", L"Velmora RS232 Touch"});
}

}  // namespace
