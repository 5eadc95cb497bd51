// The resistive mouse page on a simulated machine with resistive USB and
// RS-232 panels: what the controls show on each system, and what each control
// changes on the panel, in the registry and among the programs that run.
#include <string>
#include <vector>

#include "AppState.h"
#include "ResAccess.h"
#include "frame_fixture.h"
#include "platform/display.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/toplevel.h"
#include "resistive_panel.h"
#include "resource.h"
#include "sim/displays.h"
#include "sim/hardware.h"
#include "ui/app.h"
#include "ui/headless.h"

namespace {

using namespace resistive_panel;

// Each test rebuilds the program through OpenPage, which sets the OS in the profile, lays out two
// displays, plugs the given panels and shows the first panel's mouse page. The test then clicks,
// drags or repaints controls and checks four things: the first panel's working words through word,
// the registry, the frames sent, and the programs started. SetWord patches the simulated RAM so a
// test can act as if the panel itself changed a value. frames, writes, announcements and started
// all read the event log, so mark_events must come right before the action whose effects are
// counted. Calling OpenPage again destroys the earlier dialog and app first, which lets case loops
// reopen the page.
constexpr const char* kRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
// Holds the AutoSetHid value that the page reads on a paint and writes when the automatic box is
// clicked.
constexpr const char* kReslibKey = "SOFTWARE\\VelmoraRes";
// Word addresses in the panel's working RAM. Write frames carry the address in hex after their
// prefix, so SR35 targets word 53 (0x35) and SR45 targets word 69 (0x45), the report id word,
// where 2 means mouse HID and 3 means digitizer HID.
constexpr int kReportModeAddress = 51, kRightCountAddress = 53, kDisplayAddress = 55, kAutoHidAddress = 68,
              kRotationAddress = 67, kReportIdAddress = 69;

// The three report mode radios, which are disabled while digitizer HID is in force.
const std::vector<int> kReportRadios = {IDC_DRAWING_MODE, IDC_BUTTON_MODE, IDC_DISABLE_MODE};
// The double-click speed and area controls, which digitizer HID disables and mouse HID enables
// again.
const std::vector<int> kDoubleClickControls = {IDC_SPEED_SLIDER, IDC_AREA_SLIDER, IDC_SPEED_STATIC, IDC_AREA_STATIC};

// A product_type of 1 marks a workstation; kServer2019 uses 3, and the HID cases treat any value
// other than 1 as a forced mode.
struct System {
  int major, minor, product_type;
};
constexpr System kWindows10{10, 0, 1}, kWindowsXp{5, 1, 1}, kServer2019{10, 0, 3};

class MouseTest : public FrameTest {
 protected:
  // The panels on a machine with this system and two displays, the second
  // rotated by 90 degrees; the first panel active with its mouse page shown.
  void OpenPage(const std::vector<nlohmann::json>& panels, System system = kWindows10) {
    // Tears down the dialog from an earlier call before its app is reset, so a loop over cases can
    // reopen the page.
    if (dlg) dlg->DestroyWindow();
    app.reset();
    auto p = profile();
    p["os"]["major"] = system.major;
    p["os"]["minor"] = system.minor;
    p["os"]["product_type"] = system.product_type;
    reinit(p);
    ResetAppState();
    // The Run key must exist before the manual right-click button can add or remove its
    // ManualRight entry.
    platform::registry::create_key(kRunKey);
    // The second display is 1280 by 1024 and sits to the right of the first. It is named "2" when
    // rotated, and a panel mapped to display index 1 picks up that 90-degree rotation.
    sim::displays::set_layout({{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}});
    sim::displays::rotate("2", 90);
    ids.clear();
    // ids keeps plug order, so ids[0] is the first panel, the one that word, SetWord and frames
    // address.
    for (const auto& panel : panels) ids.push_back(plug(panel));
    StartWithDevices();
    // ActiveDevice 1 and row 1 both refer to the first plugged panel; the assertions stop the test
    // if the page shown is not its mouse page.
    ASSERT_EQ(ActiveDevice, 1);
    ClickRow(1);
    ASSERT_EQ(ShownPage(), &page());
  }

  MouseDlg& page() const { return dlg->mouse; }
  ui::Button& button(int id) const { return page().Item<ui::Button>(id); }
  ui::Slider& slider(int id) const { return page().Item<ui::Slider>(id); }
  std::wstring text(int id) const { return page().GetDlgItem(id)->GetWindowText(); }
  bool enabled(int id) const { return page().GetDlgItem(id)->IsWindowEnabled(); }
  bool checked(int id) const { return button(id).GetCheck() == 1; }
  void ExpectEnabled(const std::vector<int>& ids, bool expected) const {
    for (int id : ids) EXPECT_EQ(enabled(id), expected) << "control " << id;
  }

  void Click(int id) { ClickControl(page(), id); }
  void Repaint() { RepaintPage(page()); }
  // The working word the first panel runs on.
  int word(int address) const { return sim::hardware::record(ids[0])->at("controller").at("ram").at(address).get<int>(); }
  void SetWord(int address, int value) {
    // update returns false when no record exists for ids[0], and the assertion then stops the
    // test.
    ASSERT_TRUE(sim::hardware::update(ids[0], [&](nlohmann::json& r) { r["controller"]["ram"][address] = value; }));
  }
  std::vector<std::string> frames() const { return FramesSent(events(), ids[0]); }
  // Frames that change a working or EEPROM word.
  std::vector<std::string> writes() const {
    std::vector<std::string> out;
    for (auto& f : frames())
      if (f.rfind("SR", 0) == 0 || f.rfind("SP", 0) == 0) out.push_back(f);
    return out;
  }
  // Announcements of changed settings to the resident service.
  int announcements() const {
    int n = 0;
    // Counts message events whose payload starts with that prefix; the comparison yields 0 or 1
    // and is summed.
    for (const auto& e : events("message")) n += e.payload.rfind("msg=0433", 0) == 0;
    return n;
  }
  // Programs started since the last mark, by their command lines.
  std::vector<std::string> started() const {
    std::vector<std::string> lines;
    for (const auto& e : events("process")) lines.push_back(e.payload);
    return lines;
  }
  // The manual right-click program counts as running while a top-level window of class altclick
  // exists.
  bool manual_right_running() const { return platform::toplevel::find_by_class("altclick").valid(); }

  std::vector<std::string> ids;
};

TEST_F(MouseTest, HidModeControlsFollowTheBusTheSystemAndTheAutomaticMode) {
  struct Case {
    const char* name;
    const char* bus;
    System system;
    bool automatic;
    bool digitizer_checked, hid_enabled, auto_checked, report_radios_enabled;
  };
  // Columns: automatic is the AutoSetHid value stored before the paint, followed by the expected
  // mouse-or-digitizer check, HID radio enablement, automatic check, and report radio enablement.
  const Case cases[] = {
      {"USB on Windows 10", "usb", kWindows10, false, false, true, false, true},
      {"USB on Windows 10, automatic HID mode", "usb", kWindows10, true, true, false, true, false},
      {"RS-232", "rs232", kWindows10, true, false, false, true, true},
      {"USB on XP", "usb", kWindowsXp, true, false, false, true, true},
      {"USB on a server", "usb", kServer2019, true, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenPage({Entry(c.bus)}, c.system);
    // Written after OpenPage, so only the Repaint that follows shows the stored value.
    platform::registry::set_dword(kReslibKey, "AutoSetHid", c.automatic ? 1 : 0);
    mark_events();
    Repaint();
    EXPECT_EQ(checked(IDC_MOUSE_HID), !c.digitizer_checked);
    EXPECT_EQ(checked(IDC_DIGITIZER_HID), c.digitizer_checked);
    EXPECT_EQ(checked(IDC_AUTO_SET_HID), c.auto_checked);
    EXPECT_EQ(enabled(IDC_MOUSE_HID), c.hid_enabled);
    EXPECT_EQ(enabled(IDC_DIGITIZER_HID), c.hid_enabled);
    // The automatic box is disabled for an RS-232 bus, an XP system (major 5) or a server
    // (product_type 3); for example, "USB on XP" gives forced true and a disabled box.
    const bool forced = std::string(c.bus) == "rs232" || c.system.major == 5 || c.system.product_type != 1;
    EXPECT_EQ(enabled(IDC_AUTO_SET_HID), !forced);
    ExpectEnabled(kReportRadios, c.report_radios_enabled);
    ExpectEnabled({IDC_AUTO_RIGHT, IDC_RIGHT_TIME_SLIDER}, c.report_radios_enabled);
    // In the automatic USB case the digitizer radio shows checked while word 69 still holds 2 and
    // writes() stays empty.
    EXPECT_EQ(word(kReportIdAddress), 2) << "a forced mode is shown, not written";
    EXPECT_EQ(writes(), std::vector<std::string>{});
  }
}

TEST_F(MouseTest, RightClickTimeIsACountOfTicksShownInHalfSeconds) {
  // One tick unit is 31 here, so a count of 100 is 100/31 = 3.2 units, shown as slider position 3
  // and as 3 × 0.5 = 1.50 seconds. The slider runs from 1 to 10, which is 0.5 to 5 seconds.
  OpenPage({Entry("usb", {{"words", {{kRightCountWord, 100}}}})});
  ASSERT_EQ(ResTouchParams[RightUnit], 31);
  EXPECT_EQ(text(IDC_RIGHT_TIME_EDIT), L"1.50");
  EXPECT_EQ(slider(IDC_RIGHT_TIME_SLIDER).GetPos(), 3);
  EXPECT_EQ(slider(IDC_RIGHT_TIME_SLIDER).GetRangeMin(), 1);
  EXPECT_EQ(slider(IDC_RIGHT_TIME_SLIDER).GetRangeMax(), 10);

  // Releasing the slider without moving it still writes position × unit, rounding the stored 100
  // down to 3 × 31 = 93.
  slider(IDC_RIGHT_TIME_SLIDER).UserRelease();
  ui::PumpMessages();
  EXPECT_EQ(word(kRightCountAddress), 93) << "3 half seconds of 31 ticks";

  // Dragging to 5 updates the text to 2.50 at once, but the count changes only on release, to 5 ×
  // 31 = 155.
  ASSERT_TRUE(slider(IDC_RIGHT_TIME_SLIDER).UserDrag(5));
  ui::PumpMessages();
  EXPECT_EQ(text(IDC_RIGHT_TIME_EDIT), L"2.50");
  EXPECT_EQ(word(kRightCountAddress), 93) << "nothing is written while dragging";
  mark_events();
  slider(IDC_RIGHT_TIME_SLIDER).UserRelease();
  ui::PumpMessages();
  EXPECT_EQ(word(kRightCountAddress), 155);
  EXPECT_EQ(ResTouchParams[RightCount], 155);
  EXPECT_TRUE(enabled(IDC_RIGHT_TIME_SLIDER));

  mark_events();
  slider(IDC_RIGHT_TIME_SLIDER).UserRelease();
  ui::PumpMessages();
  // A third release at the same position must send no SR35 frame to word 53, because the count is
  // already 155.
  for (const auto& f : frames()) EXPECT_NE(f.rfind("SR35", 0), 0u) << "the count in force is not written again";
}

TEST_F(MouseTest, ReportModeRadiosSetTheModeAndDisableModeAsksFirst) {
  OpenPage({Entry("usb")});
  ASSERT_TRUE(checked(IDC_DRAWING_MODE));
  ASSERT_TRUE(checked(IDC_AUTO_RIGHT));
  mark_events();
  Click(IDC_BUTTON_MODE);
  EXPECT_EQ(word(kReportModeAddress), 1);
  EXPECT_EQ(announcements(), 1) << "the change is announced to the service";
  EXPECT_TRUE(checked(IDC_BUTTON_MODE));
  Repaint();
  EXPECT_FALSE(checked(IDC_AUTO_RIGHT)) << "button mode shows no automatic right click";

  // The answer is queued before the click that raises the message box.
  ui::headless::AnswerMessageBox(ui::IDNO);
  mark_events();
  Click(IDC_DISABLE_MODE);
  ASSERT_EQ(ui::headless::MessageBoxes().size(), 1u);
  const auto& box = ui::headless::MessageBoxes()[0];
  EXPECT_EQ(box.text, L"Warning: You should use mouse to enable.\nYes to disable, No to keep original mode.");
  EXPECT_EQ(box.caption, L"Warning!!!");
  EXPECT_EQ(box.type, ui::MB_YESNO);
  // Answering No leaves word 51 at 1 and moves the radios back to button mode.
  EXPECT_TRUE(writes().empty()) << "No sends nothing";
  EXPECT_TRUE(checked(IDC_BUTTON_MODE));
  EXPECT_FALSE(checked(IDC_DISABLE_MODE));

  ui::headless::AnswerMessageBox(ui::IDYES);
  Click(IDC_DISABLE_MODE);
  // Answering Yes writes 3, the disable mode, to word 51.
  EXPECT_EQ(word(kReportModeAddress), 3);
  EXPECT_TRUE(checked(IDC_DISABLE_MODE));

  mark_events();
  // The first click writes 0 and gives the only announcement; the second click on the mode in
  // force neither writes nor announces.
  Click(IDC_DRAWING_MODE);
  Click(IDC_DRAWING_MODE);
  EXPECT_EQ(word(kReportModeAddress), 0);
  EXPECT_EQ(announcements(), 1) << "the mode in force is not asked for again";
}

TEST_F(MouseTest, AutomaticRightClickIsWrittenAndReadBack) {
  OpenPage({Entry("usb")});
  // Word 56 holds the automatic right click: it starts checked, the first click clears it to 0,
  // and the second sets it back to 1.
  Click(IDC_AUTO_RIGHT);
  EXPECT_EQ(word(56), 0);
  EXPECT_EQ(ResTouchParams[AutoRight], 0);
  Click(IDC_AUTO_RIGHT);
  EXPECT_EQ(word(56), 1);
}

TEST_F(MouseTest, DigitizerHidStopsRotatingAndMouseHidRotatesLikeTheMappedDisplay) {
  // Display word 1 maps the panel to the second display, which is rotated by 90 degrees, so mouse
  // HID writes rotation 1 to word 67.
  OpenPage({Entry("usb", {{"words", {{kDisplayWord, 1}}}})});
  EXPECT_EQ(word(kRotationAddress), 1) << "mouse HID on the display rotated by 90 degrees";
  ExpectEnabled(kDoubleClickControls, true);

  // Digitizer HID writes report id 3 and resets rotation to 0. It also disables the double-click,
  // report mode, automatic right and manual right controls.
  Click(IDC_DIGITIZER_HID);
  EXPECT_EQ(word(kReportIdAddress), 3);
  EXPECT_EQ(word(kRotationAddress), 0);
  EXPECT_EQ(ResTouchParams[ReportID], 3);
  EXPECT_TRUE(checked(IDC_DIGITIZER_HID));
  ExpectEnabled(kDoubleClickControls, false);
  ExpectEnabled(kReportRadios, false);
  ExpectEnabled({IDC_AUTO_RIGHT, IDC_MANUAL_RIGHT_BUTTON}, false);
  Repaint();
  EXPECT_TRUE(checked(IDC_DIGITIZER_HID)) << "the paint keeps the mode in force";
  EXPECT_EQ(word(kRotationAddress), 0);

  // Going back to mouse HID restores report id 2 and the display's rotation of 1.
  Click(IDC_MOUSE_HID);
  EXPECT_EQ(word(kReportIdAddress), 2);
  EXPECT_EQ(word(kRotationAddress), 1);
  ExpectEnabled(kDoubleClickControls, true);
  ExpectEnabled(kReportRadios, true);
}

TEST_F(MouseTest, AutoStoresTheAutomaticHidModeAndAppliesItToThePanels) {
  OpenPage({Entry("usb")});
  // Turning the automatic mode on writes the registry value and word 68, switches to digitizer HID
  // and locks the mouse radio and the report radios.
  Click(IDC_AUTO_SET_HID);
  EXPECT_EQ(platform::registry::get_dword(kReslibKey, "AutoSetHid"), 1u);
  EXPECT_EQ(word(kAutoHidAddress), 1);
  EXPECT_TRUE(checked(IDC_AUTO_SET_HID));
  EXPECT_TRUE(checked(IDC_DIGITIZER_HID));
  EXPECT_FALSE(enabled(IDC_MOUSE_HID));
  ExpectEnabled(kReportRadios, false);

  Click(IDC_AUTO_SET_HID);
  EXPECT_EQ(platform::registry::get_dword(kReslibKey, "AutoSetHid"), 0u);
  EXPECT_EQ(word(kAutoHidAddress), 0);
  EXPECT_TRUE(checked(IDC_MOUSE_HID));
  ExpectEnabled({IDC_MOUSE_HID, IDC_DIGITIZER_HID}, true);
  ExpectEnabled(kReportRadios, true);
}

TEST_F(MouseTest, AutoTakesOverAReportModeThePanelChangedAndAnnouncesIt) {
  OpenPage({Entry("usb")});
  // Acts as the panel itself switching to button mode; clicking the automatic box reads that mode
  // back into ResTouchParams and announces it once.
  SetWord(kReportModeAddress, 1);
  mark_events();
  Click(IDC_AUTO_SET_HID);
  EXPECT_EQ(ResTouchParams[ReportMode], 1);
  EXPECT_TRUE(checked(IDC_BUTTON_MODE));
  EXPECT_EQ(announcements(), 1) << "the service hears of the new mode";
}

TEST_F(MouseTest, ManualRightClickProgramStartsAndStopsWithItsLogOnEntry) {
  OpenPage({Entry("usb")});
  // The expected Run entry is the program's own directory plus altclick.exe, wrapped in quotes.
  const std::string program = '"' + platform::process::own_directory() + "altclick.exe\"";
  ASSERT_EQ(text(IDC_MANUAL_RIGHT_BUTTON), L"Manual-generating right click");
  mark_events();
  Click(IDC_MANUAL_RIGHT_BUTTON);
  // The payload gives how the program is started, then its name; here it is shown in a new process
  // group.
  EXPECT_EQ(started(), std::vector<std::string>{"shown new-group altclick.exe"});
  EXPECT_TRUE(manual_right_running());
  EXPECT_EQ(platform::registry::get_string(kRunKey, "ManualRight"), program);
  EXPECT_EQ(text(IDC_MANUAL_RIGHT_BUTTON), L"Stop manual right click");
  EXPECT_TRUE(enabled(IDC_MANUAL_RIGHT_BUTTON));

  // A second click ends the program, deletes the Run entry and restores the button text.
  Click(IDC_MANUAL_RIGHT_BUTTON);
  EXPECT_FALSE(manual_right_running());
  EXPECT_EQ(platform::registry::get_string(kRunKey, "ManualRight"), std::nullopt);
  EXPECT_EQ(text(IDC_MANUAL_RIGHT_BUTTON), L"Manual-generating right click");

  // Button mode, and digitizer HID, have no use for it.
  for (int stopper : {IDC_BUTTON_MODE, IDC_DIGITIZER_HID}) {
    SCOPED_TRACE(stopper);
    // Drawing mode and mouse HID come first so the manual button can start the program again
    // before each stopper is tried.
    Click(IDC_DRAWING_MODE);
    Click(IDC_MOUSE_HID);
    Click(IDC_MANUAL_RIGHT_BUTTON);
    ASSERT_TRUE(manual_right_running());
    mark_events();
    Click(stopper);
    EXPECT_FALSE(manual_right_running());
    bool destroyed = false;
    // Looks for a message to the altclick window whose payload starts with msg=0002.
    for (const auto& e : events("message")) destroyed |= e.target == "altclick" && e.payload.rfind("msg=0002", 0) == 0;
    EXPECT_TRUE(destroyed) << "WM_DESTROY ends it";
    EXPECT_EQ(platform::registry::get_string(kRunKey, "ManualRight"), std::nullopt);
    EXPECT_EQ(text(IDC_MANUAL_RIGHT_BUTTON), L"Manual-generating right click");
  }
}

TEST_F(MouseTest, MapDeviceOnAUsbPanelOpensTheTabletSettingsInDigitizerHid) {
  OpenPage({Entry("usb")});
  mark_events();
  Click(IDC_MAP_DEVICE);
  std::vector<std::string> report_ids;
  // Collects the frames written to word 69. The expected order is 3 and then 2: digitizer HID
  // while the tablet settings run, and mouse HID afterwards.
  for (const auto& f : frames())
    if (f.rfind("SR45", 0) == 0) report_ids.push_back(f);
  EXPECT_EQ(report_ids, (std::vector<std::string>{"SR450003", "SR450002"}))
      << "digitizer HID for the duration of the mapping";
  EXPECT_EQ(started(), std::vector<std::string>{"shown same-group tabletpc.exe"});
  EXPECT_EQ(word(kReportIdAddress), 2);
  EXPECT_EQ(ResTouchParams[ScreenNumber], 0);
  EXPECT_TRUE(dlg->IsShown());
  EXPECT_TRUE(page().IsShown());
  EXPECT_TRUE(enabled(IDC_MAP_DEVICE));
}

TEST_F(MouseTest, MapDeviceRunsTheResistiveMappingForSerialPanelsAndOlderSystems) {
  // Both an RS-232 panel on Windows 10 and a USB panel on XP run resscreenmap.exe instead of the
  // tablet settings.
  for (const auto& [name, bus, system] :
       {std::tuple{"RS-232", "rs232", kWindows10}, std::tuple{"XP", "usb", kWindowsXp}}) {
    SCOPED_TRACE(name);
    OpenPage({Entry(bus)}, system);
    // The mapping program puts the panel on the second display.
    SetWord(kDisplayAddress, 1);
    mark_events();
    Click(IDC_MAP_DEVICE);
    EXPECT_EQ(started(), std::vector<std::string>{"shown same-group resscreenmap.exe"});
    // The page reads display word 55 back after the mapping program ends. The rotation of display
    // index 1 is 90 degrees, which gives 1, and the information page's badge turns to
    // IDB_DISPLAY2.
    EXPECT_EQ(ResTouchParams[ScreenNumber], 1);
    EXPECT_EQ(ResTouchParams[ControllerRotation], 1) << "the display's rotation";
    auto& badge = dlg->general.Item<ui::Static>(IDC_DISPLAY_BADGE);
    ASSERT_TRUE(badge.GetBitmap());
    EXPECT_EQ(badge.GetBitmap()->resource_id, IDB_DISPLAY2) << "the information page shows the new display";
  }
}

TEST_F(MouseTest, TestSquareFollowsTheAreaInPlaceAndChangesColourOnDoubleClicks) {
  OpenPage({Entry("usb")});
  auto& square = page().Item<CDrawArea>(IDC_TEST_SQUARE);
  const ui::Rect before = square.RectInParent();
  ASSERT_EQ(platform::display::double_click_width(), 4u) << "the system's default";
  // The square's side is two thirds of the slider's area, rounded down. The smallest area of 20
  // gives 13; after the drag, 45 gives 30.
  EXPECT_EQ(before.Width(), 13) << "the slider's smallest area, not the system's 4 pixels";
  EXPECT_EQ(before.Height(), 13);
  ASSERT_TRUE(slider(IDC_AREA_SLIDER).UserDrag(45));
  slider(IDC_AREA_SLIDER).UserRelease();
  ui::PumpMessages();
  EXPECT_EQ(platform::display::double_click_width(), 45u);
  EXPECT_EQ(text(IDC_AREA_EDIT), L"45");
  const ui::Rect after = square.RectInParent();
  // The square grows in place: its top-left corner stays fixed while width and height change.
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(after.Width(), 30);
  EXPECT_EQ(after.Height(), 30);

  // A double click on the corner lies on the border and leaves colour 1. A click one pixel inside
  // turns it to 2, and the next click inside, at (15, 15), turns it back to 1.
  ui::headless::DoubleClick(page(), {after.left, after.top});
  EXPECT_EQ(square.fColor, 1) << "the border is outside";
  ui::headless::DoubleClick(page(), {after.left + 1, after.top + 1});
  EXPECT_EQ(square.fColor, 2);
  ui::headless::DoubleClick(page(), {after.left + 15, after.top + 15});
  EXPECT_EQ(square.fColor, 1);
}

TEST_F(MouseTest, RefreshCommandRepaintsOnlyWithAnActiveController) {
  OpenPage({Entry("usb")});
  const int paints = ui::headless::PaintCount(page());
  page().Command(MouseDlg::kRefreshCommand, 0);
  ui::PumpMessages();
  EXPECT_EQ(ui::headless::PaintCount(page()), paints + 1);

  // With no active controller, the refresh command neither paints nor produces any event.
  ActiveDevice = 0;
  mark_events();
  page().Command(MouseDlg::kRefreshCommand, 0);
  ui::PumpMessages();
  EXPECT_EQ(ui::headless::PaintCount(page()), paints + 1);
  EXPECT_TRUE(events().empty());
}

}  // namespace
