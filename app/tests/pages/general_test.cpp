// The resistive information page on a simulated machine with resistive USB
// and RS-232 panels: what each paint shows, and the sibling programs its two
// buttons start.
#include <string>
#include <vector>

#include "AppState.h"
#include "frame_fixture.h"
#include "resistive_panel.h"
#include "resource.h"
#include "sim/displays.h"
#include "sim/hardware.h"
#include "ui/app.h"

namespace {

using namespace resistive_panel;

// RAM word of the simulated controller that the sensor-type test overwrites before each repaint,
// so that the page reads the new code.
constexpr int kSensorWord = 61;

class GeneralPageTest : public FrameTest {
 protected:
  // Two displays, the second rotated by 90 degrees.
  void SetUp() override {
    FrameTest::SetUp();
    // The second display is placed to the right of the first and rotated by 90 degrees, so a
    // digitizer panel mapped to it starts out showing "Display Rotation: 90".
    sim::displays::set_layout({{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}});
    sim::displays::rotate("2", 90);
  }

  // Plugs the panels and starts the program with the first one active.
  void StartWith(const std::vector<nlohmann::json>& panels) {
    // The plug handles are kept in `ids` in plug order, so `ids[0]` is the first panel passed in;
    // tests later use it to change or unplug that panel.
    for (const auto& panel : panels) ids.push_back(plug(panel));
    StartWithDevices();
    // Because this ASSERT sits in a void helper, a failure only leaves the helper, and the calling
    // test goes on against whatever page is shown.
    ASSERT_EQ(ShownPage(), &page());
  }

  GeneralDlg& page() const { return dlg->general; }
  std::wstring text(int id) const { return page().GetDlgItem(id)->GetWindowText(); }
  const ui::Static& badge() const { return page().Item<ui::Static>(IDC_DISPLAY_BADGE); }
  void Repaint() { RepaintPage(page()); }
  void Click(int id) { ClickControl(page(), id); }
  // The command lines of the programs started since the last mark.
  std::vector<std::string> Started() const { return StartedPrograms(); }

  std::vector<std::string> ids;
};

TEST_F(GeneralPageTest, ShowsTheActiveControllersValuesForEachBus) {
  struct Case {
    const char* bus;
    nlohmann::json controller;
    const wchar_t *firmware, *interface, *sensor;
    int badge;
    const wchar_t* rotation;
  };
  const Case cases[] = {
      {"usb",
       {{"firmware_text", "RT3.01"}, {"sensor", 0x53}, {"words", {{kDisplayWord, 1}, {kRotationWord, 2}, {kReportIdWord, 2}}}},
       L"Firmware Version: RT3.01", L"Interface: USB", L"Sensor Type: 5-Wire", IDB_DISPLAY2, L"Display Rotation: 180"},
      {"rs232",
       {{"firmware_text", "RS1.20"}, {"sensor", 0x56}, {"words", {{kDisplayWord, 0}, {kRotationWord, 3}, {kReportIdWord, 2}}}},
       L"Firmware Version: RS1.20", L"Interface: RS-232C", L"Sensor Type: 4-Wire", IDB_DISPLAY1, L"Display Rotation: 270"},
  };
  // Both panels are plugged in one call; clicking device button k then selects panel k, whose row
  // in `cases` is k - 1.
  StartWith({Entry(cases[0].bus, cases[0].controller), Entry(cases[1].bus, cases[1].controller)});
  for (int k = 1; k <= 2; ++k) {
    const Case& c = cases[k - 1];
    SCOPED_TRACE(c.bus);
    ClickButton(k);
    ASSERT_EQ(ActiveDevice, k);
    ASSERT_EQ(ShownPage(), &page());
    EXPECT_EQ(text(IDC_FIRMWARE_STATIC), c.firmware);
    EXPECT_EQ(text(IDC_INTERFACE_STATIC), c.interface);
    EXPECT_EQ(text(IDC_SENSOR_TYPE_STATIC), c.sensor);
    // Report id 2 takes the rotation from the controller's own word: 2 gives 180 and 3 gives 270,
    // whatever the mapped display's turn is.
    EXPECT_EQ(text(IDC_ROTATION_STATIC), c.rotation) << "mouse HID shows the controller's own rotation";
    ASSERT_TRUE(badge().IsShown());
    ASSERT_TRUE(badge().GetBitmap());
    // The badge follows the display word: 1 selects IDB_DISPLAY2 and 0 selects IDB_DISPLAY1.
    EXPECT_EQ(badge().GetBitmap()->resource_id, c.badge);
    EXPECT_TRUE(page().GetDlgItem(IDC_9POINTS_BUTTON)->IsWindowEnabled());
    EXPECT_EQ(text(IDC_UTILITY_STATIC).rfind(L"Utility Version: ", 0), 0u);
  }
}

TEST_F(GeneralPageTest, EachPaintAsksThePanelForItsFirmware) {
  StartWith({Entry("usb")});
  mark_events();
  Repaint();
  // The event mark is set just before the repaint, so only that paint's frames are counted: "OI"
  // and then "GR3D", in that order.
  EXPECT_EQ(FramesSent(events(), ids[0]), (std::vector<std::string>{"OI", "GR3D"}))
      << "the firmware text, then the sensor type word";
}

TEST_F(GeneralPageTest, WithoutActiveControllerShowsEmptyValuesAndDisablesCalibration) {
  StartProgram();
  ui::PumpMessages();
  ASSERT_EQ(ShownPage(), &page());
  // With no active controller, the firmware label keeps its trailing space and the other labels
  // end at the colon.
  EXPECT_EQ(text(IDC_FIRMWARE_STATIC), L"Firmware Version: ");
  EXPECT_EQ(text(IDC_INTERFACE_STATIC), L"Interface:");
  EXPECT_EQ(text(IDC_ROTATION_STATIC), L"Display Rotation:");
  EXPECT_EQ(text(IDC_SENSOR_TYPE_STATIC), L"Sensor Type:");
  EXPECT_FALSE(badge().IsShown());
  EXPECT_FALSE(page().GetDlgItem(IDC_9POINTS_BUTTON)->IsWindowEnabled());
}

TEST_F(GeneralPageTest, SensorTypeCodesNameTheWiring) {
  const struct {
    int code;
    const wchar_t* text;
  } cases[] = {{81, L"Sensor Type: 5-Wire"}, {82, L"Sensor Type: None"}, {83, L"Sensor Type: 5-Wire"},
               {84, L"Sensor Type: 4-Wire"}, {86, L"Sensor Type: 4-Wire"}, {87, L"Sensor Type: None"}};
  // One panel, whose RAM is rewritten for each code; the next repaint reads the sensor word again
  // rather than keeping the first value.
  StartWith({Entry("usb")});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    ASSERT_TRUE(sim::hardware::update(ids[0], [&](nlohmann::json& r) { r["controller"]["ram"][kSensorWord] = c.code; }));
    Repaint();
    EXPECT_EQ(text(IDC_SENSOR_TYPE_STATIC), c.text);
  }
}

TEST_F(GeneralPageTest, DigitizerHidShowsTheMappedDisplaysRotation) {
  // Report id 3 takes the rotation from the display that the panel maps to (display word 1, the
  // second display, turned 90 in SetUp), so turning that display to 270 changes the label at the
  // next repaint.
  StartWith({Entry("usb", {{"words", {{kDisplayWord, 1}, {kRotationWord, 0}, {kReportIdWord, 3}}}})});
  EXPECT_EQ(text(IDC_ROTATION_STATIC), L"Display Rotation: 90");
  sim::displays::rotate("2", 270);
  Repaint();
  EXPECT_EQ(text(IDC_ROTATION_STATIC), L"Display Rotation: 270");
}

TEST_F(GeneralPageTest, DisplayNumberBeyondTheBadgesHidesTheBadge) {
  StartWith({Entry("usb", {{"words", {{kDisplayWord, 9}}}})});
  EXPECT_FALSE(badge().IsShown());
  // A display word of 9 has no badge bitmap, but the firmware still shows the default "RT2.07" of
  // a plain entry.
  EXPECT_EQ(text(IDC_FIRMWARE_STATIC), L"Firmware Version: RT2.07") << "the rest of the page is shown";
}

TEST_F(GeneralPageTest, APanelThatNoLongerOpensKeepsItsSensorLineAndLosesItsInterface) {
  // The sensor line is read while the panel is still plugged; after the unplug, the repaint blanks
  // interface and firmware but keeps the last sensor type.
  StartWith({Entry("usb", {{"sensor", 0x55}})});
  ASSERT_EQ(text(IDC_SENSOR_TYPE_STATIC), L"Sensor Type: 4-Wire");
  ASSERT_TRUE(sim::hardware::unplug(ids[0]));
  Repaint();
  EXPECT_EQ(text(IDC_INTERFACE_STATIC), L"Interface:");
  EXPECT_EQ(text(IDC_FIRMWARE_STATIC), L"Firmware Version: ");
  EXPECT_EQ(text(IDC_SENSOR_TYPE_STATIC), L"Sensor Type: 4-Wire");
  EXPECT_TRUE(page().GetDlgItem(IDC_9POINTS_BUTTON)->IsWindowEnabled()) << "the controller is still the active one";
}

TEST_F(GeneralPageTest, ButtonsRunTheirProgramForTheActiveControllerToTheEnd) {
  StartWith({Entry("usb"), Entry("usb"), Entry("usb")});
  // The third panel is selected, and both programs then get "-D2" for it.
  ClickButton(3);
  ASSERT_EQ(ActiveDevice, 3);
  ASSERT_EQ(ShownPage(), &page());
  ExpectClickRunsProgram(page(), IDC_9POINTS_BUTTON, "calibwiz.exe -D2 -9", "-D2 -9");
  ExpectClickRunsProgram(page(), IDC_FREE_DRAW, "sketchprobe.exe -D2", "-D2");
}

TEST_F(GeneralPageTest, TheButtonWithTheFocusHasItAgainWhenTheWindowIsShownAgain) {
  StartWith({Entry("usb")});
  // Focus is moved to the drawing button before the window is hidden and shown, so the test checks
  // that this control has the focus again, and not the first one.
  page().GetDlgItem(IDC_FREE_DRAW)->SetFocus();
  dlg->ShowWindow(false);
  dlg->ShowWindow(true);
  EXPECT_TRUE(page().GetDlgItem(IDC_FREE_DRAW)->HasFocus());
}

TEST_F(GeneralPageTest, DrawingTestWithoutActiveControllerStartsNothing) {
  StartProgram();
  ui::PumpMessages();
  mark_events();
  // No active controller: the click starts no program, and the button and page stay as they were.
  Click(IDC_FREE_DRAW);
  EXPECT_TRUE(Started().empty());
  EXPECT_TRUE(page().GetDlgItem(IDC_FREE_DRAW)->IsWindowEnabled());
  EXPECT_TRUE(page().IsShown());
}

}  // namespace
