// The resistive mouse page on the desktop with a USB panel: every radio
// button, check box, button and slider, used with the mouse and the keyboard,
// and the double-click test square.
#include <QWidget>
#include <cstdio>
#include <string>

#include "AppState.h"
#include "ResAccess.h"
#include "double_click.h"
#include "pages/resistive_panel.h"
#include "platform/registry.h"
#include "platform/toplevel.h"
#include "sim/hardware.h"

namespace {

constexpr const char* kRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kReslibKey = "SOFTWARE\\VelmoraRes";
constexpr int kReportModeWord = 51, kRightCountWord = 53, kAutoRightWord = 56, kReportIdWord = 69;

class MouseDesktopTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // A double-click area that gives the test square room for a pointer inside it.
    platform::display::set_double_click_size(45, 45);
    platform::registry::create_key(kRunKey);
    id = plug(resistive_panel::Entry("usb"));
    StartWithDevices();
    ClickRow(1);
    ASSERT_EQ(ShownPage(), &page());
  }

  MouseDlg& page() const { return dlg->mouse; }
  // A working word of the panel.
  int Word(int address) const { return sim::hardware::record(id)->at("controller").at("ram").at(address).get<int>(); }
  std::function<int()> WordOf(int address) const {
    return [this, address] { return Word(address); };
  }
  int Started(const std::string& program) const {
    int n = 0;
    for (const auto& e : events("process")) n += e.target == program;
    return n;
  }

  std::string id;
};

TEST_F(MouseDesktopTest, RadioButtonsCheckBoxesAndButtonsChangeThePanelAndTheSystem) {
  const auto no = [this] { AnswerMessageBox(Reply::No); };
  const auto yes = [this] { AnswerMessageBox(Reply::Yes); };
  const auto auto_hid = [] { return static_cast<int>(platform::registry::get_dword(kReslibKey, "AutoSetHid").value_or(0)); };
  const auto manual_right = [] { return platform::toplevel::find_by_class("altclick").valid() ? 1 : 0; };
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
                                     {"Map Device", IDC_MAP_DEVICE, [this] { return Started("tabletpc.exe"); }, 1},
                                 });
  const std::wstring warning = L"Warning: You should use mouse to enable.\nYes to disable, No to keep original mode.";
  EXPECT_EQ(message_boxes, (std::vector<std::wstring>{warning, warning}));
}

TEST_F(MouseDesktopTest, SlidersMoveByMouseAndKeysAndTakeEffect) {
  GTEST_SKIP() << "pending the dialog layer's painting rules (branch paint): a page's repaint resets the thumb";
  const int unit = ResTouchParams[RightUnit];
  ASSERT_GT(unit, 0);
  ExpectSliderWorks(page(), {"right-click time", IDC_RIGHT_TIME_SLIDER, IDC_RIGHT_TIME_EDIT, 5,
                             [this, unit] { return Word(kRightCountWord) / unit; },
                             [](int half_seconds) {
                               wchar_t text[16];
                               std::swprintf(text, 16, L"%.2f", half_seconds * 0.5);
                               return std::wstring(text);
                             }});
  ExpectSliderWorks(page(), double_click::Speed());
  ExpectSliderWorks(page(), double_click::Area());
}

TEST_F(MouseDesktopTest, TheTestSquareChangesColourOnEachDoubleClickInside) {
  const auto& square = *page().GetDlgItem(IDC_TEST_SQUARE);
  EXPECT_EQ(ColourAt(square), double_click::kBlue);
  const QPoint middle = WidgetFor(square)->rect().center();
  DoubleClick(square, middle);
  EXPECT_EQ(ColourAt(square), double_click::kGreen);
  DoubleClick(square, middle);
  EXPECT_EQ(ColourAt(square), double_click::kBlue);
}

}  // namespace
