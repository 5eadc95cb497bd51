// The pages by keyboard, as the dialog manager leads it: one tab stop per
// radio group, arrows that choose within a group, Enter on a push button.
#include <QApplication>
#include <QTest>

#include "desktop_fixture.h"
#include "pages/resistive_panel.h"
#include "resource.h"
#include "sim/hardware.h"

namespace {

constexpr int kReportModeWord = 51;

class KeyboardDesktopTest : public DesktopTest {
 protected:
  // A key to whichever widget has the focus, as the keyboard gives it.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr) << "nothing has the focus";
    QTest::keyClick(focused, key, modifiers);
    Settle();
  }
  int Word(const std::string& id, int address) const {
    return sim::hardware::record(id)->at("controller").at("ram").at(address).get<int>();
  }
};

TEST_F(KeyboardDesktopTest, ARadioGroupIsOneTabStopAndArrowsChooseInIt) {
  const std::string id = PlugAndChoose(resistive_panel::Entry("usb"), 1);
  MouseDlg& page = dlg->mouse;
  Click(*page.GetDlgItem(IDC_DRAWING_MODE));
  ASSERT_EQ(Word(id, kReportModeWord), 0);
  Key(*page.GetDlgItem(IDC_MAP_DEVICE), Qt::Key_Tab);
  EXPECT_TRUE(page.GetDlgItem(IDC_DRAWING_MODE)->HasFocus());
  Press(Qt::Key_Right);  // the next radio of the group is chosen as the focus reaches it
  EXPECT_TRUE(page.GetDlgItem(IDC_BUTTON_MODE)->HasFocus());
  EXPECT_EQ(page.Item<ui::Button>(IDC_BUTTON_MODE).GetCheck(), 1);
  EXPECT_EQ(Word(id, kReportModeWord), 1);
  Press(Qt::Key_Tab);  // past the group's other radios
  EXPECT_TRUE(page.GetDlgItem(IDC_AUTO_RIGHT)->HasFocus());
  Press(Qt::Key_Backtab, Qt::ShiftModifier);  // back to the group's checked radio
  EXPECT_TRUE(page.GetDlgItem(IDC_BUTTON_MODE)->HasFocus());
  Press(Qt::Key_Left);
  EXPECT_EQ(Word(id, kReportModeWord), 0);
  EXPECT_EQ(page.Item<ui::Button>(IDC_DRAWING_MODE).GetCheck(), 1);
}

TEST_F(KeyboardDesktopTest, EnterOnAFocusedPushButtonPressesItAndTheProgramGoesOn) {
  PlugAndChoose(resistive_panel::Entry("usb"), 3);  // the advanced page
  ASSERT_EQ(ShownPage(), &dlg->advance);
  mark_events();
  Key(*dlg->advance.GetDlgItem(IDC_4PNTS_BUTTON), Qt::Key_Return);
  const auto programs = events("program");
  ASSERT_EQ(programs.size(), 1u);
  EXPECT_EQ(programs[0].target, "calibwiz");
  EXPECT_TRUE(dlg->IsWindow() && dlg->IsShown()) << "Enter on a push button ended the program";
}

}  // namespace
