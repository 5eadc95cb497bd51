// The resistive mouse page on the desktop with a USB panel: every radio
// button, check box and button, and the right-click time slider.
#include <cstdio>
#include <string>

#include "AppState.h"
#include "ResAccess.h"
#include "desktop_fixture.h"
#include "pages/resistive_panel.h"
#include "platform/registry.h"
#include "platform/toplevel.h"
#include "resource.h"
#include "sim/hardware.h"

namespace {

constexpr const char* kRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kReslibKey = "SOFTWARE\\VelmoraRes";
// Addresses in the simulated controller's "ram" array, read through Word and WordOf; 51 holds the
// report mode, 53 the right-click count, 56 automatic right click and 69 the report id.
constexpr int kReportModeWord = 51, kRightCountWord = 53, kAutoRightWord = 56, kReportIdWord = 69;

class MouseDesktopTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    platform::registry::create_key(kRunKey);
    // Row 1 of the function list is the mouse page; the returned id is what Word uses to find this
    // panel's record.
    id = PlugAndChoose(resistive_panel::Entry("usb"), 1);
    ASSERT_EQ(ShownPage(), &page());
  }

  MouseDlg& page() const { return dlg->mouse; }
  // A working word of the panel.
  int Word(int address) const { return sim::hardware::record(id)->at("controller").at("ram").at(address).get<int>(); }
  std::function<int()> WordOf(int address) const {
    return [this, address] { return Word(address); };
  }

  std::string id;
};

TEST_F(MouseDesktopTest, RadioButtonsCheckBoxesAndButtonsChangeThePanelAndTheSystem) {
  // Each reply is queued ahead of the click in a step's `before`, so it answers the message box
  // that the disable-mode click opens; No leaves the report mode at 0 and Yes sets it to 3.
  const auto no = [this] { AnswerMessageBox(Reply::No); };
  const auto yes = [this] { AnswerMessageBox(Reply::Yes); };
  const auto auto_hid = [] { return static_cast<int>(platform::registry::get_dword(kReslibKey, "AutoSetHid").value_or(0)); };
  // Manual right click counts as on (1) while a top-level window of class "altclick" exists, and
  // as off (0) once none does.
  const auto manual_right = [] { return platform::toplevel::find_by_class("altclick").valid() ? 1 : 0; };
  // Counts programs started since mark_events, so the altclick program started by the manual right
  // click step is already one; the Map Device step expects 2.
  const auto tablet_settings = [this] { return static_cast<int>(StartedPrograms().size()); };
  // Marked before any click, so StartedPrograms sees only the programs these steps start.
  mark_events();
  ExpectClicksTakeEffect(page(), {
                                     {"Button mode", IDC_BUTTON_MODE, WordOf(kReportModeWord), 1},
                                     {"Drawing mode", IDC_DRAWING_MODE, WordOf(kReportModeWord), 0},
                                     {"Disable mode, kept", IDC_DISABLE_MODE, WordOf(kReportModeWord), 0, no},
                                     {"Disable mode", IDC_DISABLE_MODE, WordOf(kReportModeWord), 3, yes},
                                     {"Drawing mode again", IDC_DRAWING_MODE, WordOf(kReportModeWord), 0},
                                     {"automatic right click off", IDC_AUTO_RIGHT, WordOf(kAutoRightWord), 0},
                                     {"automatic right click on", IDC_AUTO_RIGHT, WordOf(kAutoRightWord), 1},
                                     {"Digitizer HID", IDC_DIGITIZER_HID, WordOf(kReportIdWord), 3},
                                     {"Mouse HID", IDC_MOUSE_HID, WordOf(kReportIdWord), 2},
                                     {"Auto on", IDC_AUTO_SET_HID, auto_hid, 1},
                                     {"Auto off", IDC_AUTO_SET_HID, auto_hid, 0},
                                     {"manual right click started", IDC_MANUAL_RIGHT_BUTTON, manual_right, 1},
                                     {"manual right click stopped", IDC_MANUAL_RIGHT_BUTTON, manual_right, 0},
                                     {"Map Device", IDC_MAP_DEVICE, tablet_settings, 2},
                                 });
  const std::wstring warning = L"Warning: You should use mouse to enable.\nYes to disable, No to keep original mode.";
  // The same warning shows once for each disable-mode click, whichever reply it gets.
  EXPECT_EQ(message_boxes, (std::vector<std::wstring>{warning, warning}));
  EXPECT_EQ(StartedPrograms(), (std::vector<std::string>{"shown new-group altclick.exe", "shown same-group tabletpc.exe"}));
}

TEST_F(MouseDesktopTest, RightClickTimeSliderMovesByMouseAndKeysAndSetsTheCount) {
  const int unit = ResTouchParams[RightUnit];
  // The slider position is the stored count divided by this unit, so a zero unit would make that
  // division fail.
  ASSERT_GT(unit, 0);
  ExpectSliderWorks(page(), {"right-click time", IDC_RIGHT_TIME_SLIDER, IDC_RIGHT_TIME_EDIT, 5,
                             [this, unit] { return Word(kRightCountWord) / unit; },
                             [](int half_seconds) {
                               wchar_t text[16];
                               // The edit shows a position as half-seconds with two decimals:
                               // position 5 is 5 × 0.5, shown as "2.50".
                               std::swprintf(text, 16, L"%.2f", half_seconds * 0.5);
                               return std::wstring(text);
                             }});
}

}  // namespace
