// The PCT mouse and click page on a simulated machine with one PCT
// controller: what the controls show, what each control sends to the
// controller and stores, the double-click settings and the display mapping.
#include <string>
#include <vector>

#include "AppState.h"
#include "caplib/caplib.h"
#include "frame_fixture.h"
#include "platform/display.h"
#include "platform/registry.h"
#include "platform/sync.h"
#include "resource.h"
#include "sim/capfilt.h"
#include "sim/displays.h"
#include "sim/faults.h"
#include "sim/hardware.h"
#include "sim/windows.h"
#include "ui/headless.h"

namespace {

// Exercises the PCT mouse page through PctMouseTest. OpenPage sets the OS, lays out two displays,
// plugs one PCT controller and shows its mouse page. OpenPageInMouseHid then switches to mouse
// HID, because a new controller starts in digitizer HID with the click settings disabled. Tests
// act on controls and then check several places: the firmware record (pos_config bytes,
// cmd_switch), the registry parameter set via ReloadFromRegistry and the Get* accessors, and the
// event log after mark_events. Set* calls stand for another program changing stored values, which
// the next Repaint shows.
constexpr const char* kDigimonKey = "SOFTWARE\\Microsoft\\Wisp\\Pen\\Digimon";
// Denying access to this key makes storing the HID mode fail, and the page then does not switch
// the controller.
constexpr const char* kParameterKey = "System\\CurrentControlSet\\Control\\PVlmra";

// Bits of the middle POS configuration byte.
constexpr int kClickModeBits = 0x03, kPopUpBit = 0x04, kDisableRightBit = 0x08;

// The controls that only mouse HID mode enables.
const std::vector<int> kMouseSettings = {
    IDC_MOUSE_RADIO,       IDC_CLICK_TOUCH_RADIO, IDC_CLICK_RELEASE_RADIO, IDC_RIGHT_DELAY_RADIO,
    IDC_RIGHT_DOWN_POPUP,  IDC_AUTO_RIGHT,        IDC_RIGHT_TIME,          IDC_RIGHT_TIME_SLIDER,
    IDC_AREA_SLIDER,       IDC_AREA_STATIC,       IDC_SPEED_SLIDER,        IDC_SPEED_STATIC};

class PctMouseTest : public FrameTest {
 protected:
  // One PCT controller, active, with its mouse page shown; the OS as given.
  void OpenPage(int os_major = 10, int os_minor = 0, int product_type = 1) {
    auto p = profile();
    p["os"]["major"] = os_major;
    p["os"]["minor"] = os_minor;
    p["os"]["product_type"] = product_type;
    reinit(p);
    sim::displays::set_layout({{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}});
    pct_id = plug(Pct());
    StartWithDevices();
    ASSERT_EQ(PCTFlag, 1);
    ClickRow(1);
    ASSERT_EQ(ShownPage(), &page());
  }
  // The same, switched to mouse HID (a new controller starts in digitizer HID).
  void OpenPageInMouseHid() {
    OpenPage();
    Click(IDC_MOUSE_HID);
    // Stops the test if the switch did not take, since every caller depends on mouse HID.
    ASSERT_EQ(button(IDC_MOUSE_HID).GetCheck(), 1);
  }

  pPCTMouseDlg& page() const { return dlg->pct_mouse; }
  ui::Button& button(int id) const { return page().Item<ui::Button>(id); }
  ui::Slider& slider(int id) const { return page().Item<ui::Slider>(id); }
  std::wstring text(int id) const { return page().GetDlgItem(id)->GetWindowText(); }
  bool enabled(int id) const { return page().GetDlgItem(id)->IsWindowEnabled(); }

  void Click(int id) { ClickControl(page(), id); }
  void Release(int id, int position) { ReleaseSlider(page(), id, position); }
  // A paint of the page, which reads every value again.
  void Repaint() { RepaintPage(page()); }

  nlohmann::json firmware() const { return sim::hardware::record(pct_id)->at("firmware"); }
  // pos_config holds configuration bytes by index; byte 1 holds the click mode and flag bits, and
  // byte 2 holds the right-click time in its low nibble.
  int pos_config(int byte) const { return firmware()["pos_config"][byte].get<int>(); }
  std::vector<std::string> commands_sent() const { return reports_sent(pct_id); }
  // The controller's parameter set as the registry holds it, read afresh.
  void ReloadFromRegistry() const { ASSERT_EQ(GetCurrAllParamasReg(0), 1); }

  void ExpectEnabled(const std::vector<int>& ids, bool expected) const {
    for (int id : ids) EXPECT_EQ(enabled(id), expected) << "control " << id;
  }

  std::string pct_id;
};

TEST_F(PctMouseTest, ShowsTheStoredValuesAndEnablesWhatTheModeAllows) {
  struct Case {
    const char* name;
    int digitizer, click_mode, disable_right, popup, right_time;
    int checked_radio;
    bool mouse_settings, right_click_settings;
  };
  // The click mode picks the radio: 1 the touch radio, 2 the release radio, 3 the right-delay
  // radio. The right-click time and pop-up are enabled only in mouse HID with right click on, that
  // is, with disable_right 0.
  const Case cases[] = {
      {"mouse HID, right click on", 0, 2, 0, 1, 4, IDC_CLICK_RELEASE_RADIO, true, true},
      {"mouse HID, right click off", 0, 3, 1, 0, 15, IDC_RIGHT_DELAY_RADIO, true, false},
      {"digitizer HID", 1, 1, 0, 1, 0, IDC_CLICK_TOUCH_RADIO, false, false},
  };
  OpenPage();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Another program changes the stored values; the next paint shows them.
    SetDigitizer(0, c.digitizer);
    SetClickMode(0, c.click_mode);
    SetDisableRight(0, c.disable_right);
    SetRightDownPopUp(0, c.popup);
    SetRightTime(0, c.right_time);
    Repaint();
    EXPECT_EQ(button(IDC_MOUSE_HID).GetCheck(), c.digitizer == 0);
    EXPECT_EQ(button(IDC_DIGITIZER_HID).GetCheck(), c.digitizer == 1);
    for (int id : {IDC_MOUSE_RADIO, IDC_CLICK_TOUCH_RADIO, IDC_CLICK_RELEASE_RADIO, IDC_RIGHT_DELAY_RADIO})
      EXPECT_EQ(button(id).GetCheck(), id == c.checked_radio) << id;
    EXPECT_EQ(button(IDC_AUTO_RIGHT).GetCheck(), c.disable_right == 0);
    EXPECT_EQ(button(IDC_RIGHT_DOWN_POPUP).GetCheck(), c.popup);
    EXPECT_EQ(slider(IDC_RIGHT_TIME_SLIDER).GetPos(), c.right_time);
    ExpectEnabled({IDC_MOUSE_RADIO, IDC_AUTO_RIGHT, IDC_SPEED_SLIDER, IDC_AREA_SLIDER}, c.mouse_settings);
    ExpectEnabled({IDC_RIGHT_TIME_SLIDER, IDC_RIGHT_DOWN_POPUP}, c.right_click_settings);
    ExpectEnabled({IDC_MOUSE_HID, IDC_DIGITIZER_HID, IDC_MAP_DEVICE}, true);
    // The three edits show values and are disabled in every case.
    ExpectEnabled({IDC_RIGHT_TIME_EDIT, IDC_SPEED_EDIT, IDC_AREA_EDIT}, false);
  }
}

TEST_F(PctMouseTest, RightClickTimeShowsSecondsWhileDraggedAndIsStoredOnRelease) {
  OpenPageInMouseHid();
  const struct {
    int position;
    const wchar_t* seconds;
  } cases[] = {{0, L"0.50"}, {4, L"1.50"}, {15, L"4.25"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    ASSERT_TRUE(slider(IDC_RIGHT_TIME_SLIDER).UserDrag(c.position));
    ui::PumpMessages();
    EXPECT_EQ(text(IDC_RIGHT_TIME_EDIT), c.seconds);
    slider(IDC_RIGHT_TIME_SLIDER).UserRelease();
    ui::PumpMessages();
    // The time is kept in the low four bits of byte 2, so only the release, not the drag, has to
    // reach the controller.
    EXPECT_EQ(pos_config(2) & 0x0F, c.position) << "the controller has the new time";
    EXPECT_TRUE(enabled(IDC_RIGHT_TIME_SLIDER));
    ReloadFromRegistry();
    EXPECT_EQ(GetRightTime(0), c.position);
  }
}

TEST_F(PctMouseTest, ClickModeRadiosSendTheModeAndTheModeInForceSendsNothing) {
  OpenPageInMouseHid();
  // The order ends on mode 0, so the click on the mouse radio that follows hits the mode in force
  // and must send nothing.
  for (int mode : {1, 2, 3, 0}) {
    SCOPED_TRACE(mode);
    // The radio's index in this list is its mode number.
    const int radio = std::vector{IDC_MOUSE_RADIO, IDC_CLICK_TOUCH_RADIO, IDC_CLICK_RELEASE_RADIO,
                                  IDC_RIGHT_DELAY_RADIO}[static_cast<std::size_t>(mode)];
    Click(radio);
    EXPECT_EQ(pos_config(1) & kClickModeBits, mode);
    EXPECT_EQ(button(radio).GetCheck(), 1);
    ReloadFromRegistry();
    EXPECT_EQ(GetClickMode(0), mode);
  }
  mark_events();
  Click(IDC_MOUSE_RADIO);
  EXPECT_TRUE(commands_sent().empty());
  EXPECT_TRUE(events("registry").empty());
}

TEST_F(PctMouseTest, AutomaticRightClickOffDisablesItsTimeAndPopUpButNotTheClickModes) {
  OpenPageInMouseHid();
  ASSERT_EQ(button(IDC_AUTO_RIGHT).GetCheck(), 1);
  Click(IDC_RIGHT_DOWN_POPUP);
  EXPECT_NE(pos_config(1) & kPopUpBit, 0);
  EXPECT_EQ(button(IDC_RIGHT_DOWN_POPUP).GetCheck(), 1);

  Click(IDC_AUTO_RIGHT);
  // Turning automatic right click off sets the disable bit and disables the time and pop-up. The
  // four click-mode radios stay usable.
  EXPECT_NE(pos_config(1) & kDisableRightBit, 0);
  ReloadFromRegistry();
  EXPECT_EQ(GetDisableRight(0), 1);
  ExpectEnabled({IDC_RIGHT_TIME_SLIDER, IDC_RIGHT_DOWN_POPUP}, false);
  ExpectEnabled({IDC_MOUSE_RADIO, IDC_CLICK_TOUCH_RADIO, IDC_CLICK_RELEASE_RADIO, IDC_RIGHT_DELAY_RADIO}, true);

  Click(IDC_AUTO_RIGHT);
  EXPECT_EQ(pos_config(1) & kDisableRightBit, 0);
  ExpectEnabled({IDC_RIGHT_TIME_SLIDER, IDC_RIGHT_DOWN_POPUP}, true);
}

TEST_F(PctMouseTest, HidModeRadiosStoreTheModeAndSwitchTheRunningController) {
  OpenPage();
  ASSERT_EQ(button(IDC_DIGITIZER_HID).GetCheck(), 1) << "a new controller starts in digitizer HID";
  ExpectEnabled(kMouseSettings, false);
  ExpectEnabled({IDC_MOUSE_HID, IDC_DIGITIZER_HID, IDC_MAP_DEVICE}, true);

  Click(IDC_MOUSE_HID);
  // cmd_switch 1 is mouse reporting and 0 is digitizer reporting. Switching to digitizer also
  // sends a two-finger delay, which leaves that field non-null.
  EXPECT_EQ(firmware()["cmd_switch"], 1) << "mouse reporting";
  ReloadFromRegistry();
  EXPECT_EQ(GetDigitizer(0), 0);
  EXPECT_EQ(button(IDC_MOUSE_HID).GetCheck(), 1);
  EXPECT_EQ(button(IDC_DIGITIZER_HID).GetCheck(), 0);
  ExpectEnabled(kMouseSettings, true);

  mark_events();
  Click(IDC_MOUSE_HID);
  EXPECT_TRUE(commands_sent().empty()) << "the mode in force is not sent again";

  Click(IDC_DIGITIZER_HID);
  EXPECT_EQ(firmware()["cmd_switch"], 0) << "digitizer reporting";
  EXPECT_FALSE(firmware()["two_finger_delay"].is_null());
  ReloadFromRegistry();
  EXPECT_EQ(GetDigitizer(0), 1);
  EXPECT_EQ(button(IDC_DIGITIZER_HID).GetCheck(), 1);
  ExpectEnabled(kMouseSettings, false);
}

TEST_F(PctMouseTest, AModeThatCannotBeStoredIsNotSwitchedTo) {
  OpenPage();
  sim::faults::set_key_denied(kParameterKey, true);
  mark_events();
  Click(IDC_MOUSE_HID);
  // cmd_switch stays null, so no switch command reached the controller, and the radios stay on
  // digitizer HID.
  EXPECT_TRUE(commands_sent().empty()) << "the controller keeps reporting as a digitizer";
  EXPECT_TRUE(firmware()["cmd_switch"].is_null());
  EXPECT_EQ(button(IDC_MOUSE_HID).GetCheck(), 0);
  EXPECT_EQ(button(IDC_DIGITIZER_HID).GetCheck(), 1);
  ExpectEnabled(kMouseSettings, false);
}

struct OlderSystem {
  const char* name;
  int major, minor, product_type;
};

// Runs the same test once for each system in the list below.
class PctMouseOlderSystemTest : public PctMouseTest, public ::testing::WithParamInterface<OlderSystem> {};

TEST_P(PctMouseOlderSystemTest, StaysInMouseHidWithTheClickSettingsEnabled) {
  OpenPage(GetParam().major, GetParam().minor, GetParam().product_type);
  SetDigitizer(0, 1);  // stored by another program
  Repaint();
  // On these systems the page shows mouse HID even though digitizer is stored. It disables both
  // HID radios and leaves every mouse setting enabled.
  EXPECT_EQ(button(IDC_MOUSE_HID).GetCheck(), 1);
  EXPECT_EQ(button(IDC_DIGITIZER_HID).GetCheck(), 0);
  ExpectEnabled({IDC_MOUSE_HID, IDC_DIGITIZER_HID}, false);
  ExpectEnabled(kMouseSettings, true);
}

// Each case's name field becomes the suffix of the generated test name.
INSTANTIATE_TEST_SUITE_P(Systems, PctMouseOlderSystemTest,
                         ::testing::Values(OlderSystem{"WindowsXp", 5, 1, 1}, OlderSystem{"ServerEdition", 10, 0, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PctMouseTest, DoubleClickSlidersSetTheSystemValuesWithoutAController) {
  // Starts with no controller plugged, so ActiveDevice is 0 and the page is shown by hand.
  StartWithDevices();
  ASSERT_EQ(ActiveDevice, 0);
  page().ShowWindow(true);  // as it stands when its controller has gone
  ui::PumpMessages();
  // The speed slider starts at the system's double-click time, and releasing at 650 sets that time
  // to 650.
  EXPECT_EQ(slider(IDC_SPEED_SLIDER).GetPos(), static_cast<int>(platform::display::double_click_time()));

  ASSERT_TRUE(slider(IDC_SPEED_SLIDER).UserDrag(650));
  ui::PumpMessages();
  EXPECT_EQ(text(IDC_SPEED_EDIT), L"650");
  slider(IDC_SPEED_SLIDER).UserRelease();
  EXPECT_EQ(platform::display::double_click_time(), 650u);

  ASSERT_EQ(platform::display::double_click_width(), 4u) << "the system's default";
  // The smallest area of 20 gives a 13-pixel square (20 × 2 / 3, rounded down). An area of 60
  // gives 40, and an area of 60 sets both the double-click width and height to 60.
  EXPECT_EQ(page().GetDlgItem(IDC_TEST_SQUARE)->RectInParent().Width(), 13) << "the slider's smallest area";

  Release(IDC_AREA_SLIDER, 60);
  EXPECT_EQ(text(IDC_AREA_EDIT), L"60");
  EXPECT_EQ(platform::display::double_click_width(), 60u);
  EXPECT_EQ(platform::display::double_click_height(), 60u);
  const ui::Rect square = page().GetDlgItem(IDC_TEST_SQUARE)->RectInParent();
  EXPECT_EQ(square.Width(), 40);
  EXPECT_EQ(square.Height(), 40);

  Release(IDC_AREA_SLIDER, 20);
  EXPECT_EQ(page().GetDlgItem(IDC_TEST_SQUARE)->RectInParent().Width(), 13);
}

TEST_F(PctMouseTest, DoubleClickStrictlyInsideTheSquareChangesItsColour) {
  OpenPageInMouseHid();
  Release(IDC_AREA_SLIDER, 60);
  auto& square = *page().GetDlgItem(IDC_TEST_SQUARE);
  const ui::Rect page_rect = page().GetWindowRect();
  const ui::Rect r = square.RectInParent();
  // The square's corner sits at 15/24 of the page width and at 13/16 of the page height plus 15.
  ASSERT_EQ(r.left, page_rect.Width() * 15 / 24);
  ASSERT_EQ(r.top, page_rect.Height() * 13 / 16 + 15);
  // Returns the colour of the last drawing operation on the square, or a default Color when
  // nothing was drawn.
  const auto fill = [&] {
    ui::PumpMessages();
    const auto& ops = ui::headless::Drawing(square);
    return ops.empty() ? ui::Color{} : ops.back().color;
  };
  EXPECT_EQ(fill(), CDrawArea::kBlue);
  // Points on the left, right and bottom edges count as outside, so the square stays blue.
  for (ui::Point border : {ui::Point{r.left, r.top + 5}, ui::Point{r.right, r.top + 5}, ui::Point{r.left + 5, r.bottom}}) {
    ui::headless::DoubleClick(page(), border);
    EXPECT_EQ(fill(), CDrawArea::kBlue) << border.x << "," << border.y;
  }
  // A point just inside the lower-left corner turns it green, and the next click inside turns it
  // back to blue.
  ui::headless::DoubleClick(page(), {r.left + 1, r.bottom - 1});
  EXPECT_EQ(fill(), CDrawArea::kGreen);
  ui::headless::DoubleClick(page(), {r.left + 20, r.top + 20});
  EXPECT_EQ(fill(), CDrawArea::kBlue);
}

TEST_F(PctMouseTest, MapDeviceInMouseHidRunsTheMappingToolAndAlignsThePenMapping) {
  OpenPageInMouseHid();
  ASSERT_EQ(platform::registry::create_key(kDigimonKey), platform::registry::Status::Ok);
  // A mapping tool already runs (its window and its instance mutex), so the
  // one the page starts ends at once instead of waiting for a touch.
  sim::windows::create("capscreenmap", "MONITOR_MATCHING", "test");
  bool held_elsewhere = false;
  // held_elsewhere is an output of create. Keeping running_tool alive for the rest of the test
  // keeps the instance mutex held.
  const auto running_tool = platform::sync::NamedMutex::create("capscreenmap_exe", held_elsewhere);
  mark_events();
  Click(IDC_MAP_DEVICE);
  const auto started = events("process");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].target, "capscreenmap.exe");
  bool assigned = false;
  // Looks for a registry write whose payload begins with "set 20-", the pen mapping write the
  // assertion names.
  for (const auto& e : events("registry")) assigned = assigned || e.payload.rfind("set 20-", 0) == 0;
  EXPECT_TRUE(assigned) << "the pen mapping names the controller's display";
  EXPECT_TRUE(dlg->IsShown());
  EXPECT_TRUE(page().IsShown());
  EXPECT_TRUE(enabled(IDC_MAP_DEVICE));
  // After mapping, the information page is marked to be painted again so it can show the new
  // display.
  EXPECT_TRUE(dlg->pct_general.NeedsPaint());
}

TEST_F(PctMouseTest, MapDeviceInDigitizerHidAdoptsTheWindowsMapping) {
  OpenPage();
  Click(IDC_DIGITIZER_HID);
  ASSERT_EQ(platform::registry::create_key(kDigimonKey), platform::registry::Status::Ok);
  // Returns 1 when the digitizer screen mapping for controller 0 is stored.
  ASSERT_EQ(SetPCTDigiScreensReg(0, 1), 1);  // Windows maps the panel to display 2
  mark_events();
  Click(IDC_MAP_DEVICE);
  const auto started = events("process");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].target, "tabletpc.exe") << "the Windows tablet settings, not the mapping tool";
  EXPECT_EQ(PCTScreenNumber, 1);
  EXPECT_EQ(GetPCTScreenNumber(0), 1);
  // Each display number the simulated filter driver holds must be 1, the zero-based index of
  // display 2.
  const auto numbers = sim::capfilt::held()["display_numbers"];
  ASSERT_FALSE(numbers.empty());
  for (const auto& n : numbers) EXPECT_EQ(n, 1) << "the filter driver maps the panel to display 2";
  // Row 0 shows the information page, whose badge now shows display index 1.
  ClickRow(0);
  ASSERT_EQ(ShownPage(), &dlg->pct_general);
  const auto& badge = dlg->pct_general.Item<ui::Static>(IDC_DISPLAY_BADGE);
  ASSERT_TRUE(badge.GetBitmap());
  EXPECT_EQ(badge.GetBitmap()->resource_id, IDB_DISPLAY1 + 1);
}

}  // namespace
