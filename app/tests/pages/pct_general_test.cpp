// The PCT information page on a simulated machine: what each paint reads from
// the controller, the drawing test per operating system, and the device
// search with its hand-over to the monitor.
#include <fstream>
#include <string>
#include <vector>

#include "AppState.h"
#include "Libraries.h"
#include "caplib/caplib.h"
#include "frame_fixture.h"
#include "platform/registry.h"
#include "resource.h"
#include "sim/displays.h"
#include "ui/app.h"

namespace {

// StartWithController sets the OS in the profile, lays out nine 1000-by-800 displays side by side
// with displays "2" and "9" rotated, plugs one PCT controller and starts the program; each test
// then checks the information page's texts, its display badge and the programs it starts. Display
// names are one-based strings while the page's screen numbers are zero-based, so screen number 1
// shows display "2" and its 90 degrees. Tests that loop over cases destroy the dialog and app and
// call ResetAppState before starting again, and StartProgram starts with no controller at all.
class PctGeneralTest : public FrameTest {
 protected:
  // The OS as given, nine displays (the ninth rotated by 270 degrees, the
  // second by 90) and the program started with one PCT controller active.
  void StartWithController(int os_major = 10, int os_minor = 0, int product_type = 1) {
    auto p = profile();
    p["os"]["major"] = os_major;
    p["os"]["minor"] = os_minor;
    p["os"]["product_type"] = product_type;
    reinit(p);
    std::vector<platform::display::Rect> displays;
    for (int d = 0; d < 9; ++d) displays.push_back({d * 1000, 0, d * 1000 + 1000, 800});
    sim::displays::set_layout(displays);
    sim::displays::rotate("2", 90);
    sim::displays::rotate("9", 270);
    pct_id = plug(Pct());
    StartWithDevices();
    ASSERT_EQ(PCTFlag, 1);
    ASSERT_EQ(ShownPage(), &page());
  }

  pPCTGeneralDlg& page() const { return dlg->pct_general; }
  std::wstring text(int id) const { return page().GetDlgItem(id)->GetWindowText(); }
  bool enabled(int id) const { return page().GetDlgItem(id)->IsWindowEnabled(); }
  const ui::Static& badge() const { return page().Item<ui::Static>(IDC_DISPLAY_BADGE); }
  // Returns 0 when the badge is hidden or has no bitmap; otherwise it returns the bitmap's
  // resource id.
  int BadgeShown() const { return badge().IsShown() && badge().GetBitmap() ? badge().GetBitmap()->resource_id : 0; }

  void Repaint() { RepaintPage(page()); }
  void Click(int id) { ClickControl(page(), id); }
  std::vector<std::string> Started() const { return StartedPrograms(); }

  std::string pct_id;
};

TEST_F(PctGeneralTest, ShowsTheControllersIdentityAndReadsItAgainOnEveryPaint) {
  StartWithController();
  EXPECT_EQ(text(IDC_FIRMWARE_STATIC), L"Firmware Version: S3.0.12(r387)");
  EXPECT_EQ(PCTFirmwareText, L"S3.0.12(r387)");
  EXPECT_EQ(text(IDC_XMLID1_STATIC), L"XML ID1: 0102");
  EXPECT_EQ(text(IDC_XMLID2_STATIC), L"XML ID2: 0304");
  EXPECT_EQ(text(IDC_UTILITY_STATIC).rfind(L"Utility Version: ", 0), 0u);
  EXPECT_GT(text(IDC_UTILITY_STATIC).size(), std::wstring(L"Utility Version: ").size());

  mark_events();
  Repaint();
  std::vector<std::string> reads;
  // Keeps only reads sent to this controller, and only the first two characters of each, which
  // name the report read.
  for (const auto& e : events("get_feature"))
    if (e.target == pct_id) reads.push_back(e.payload.substr(0, 2));
  EXPECT_EQ(reads, (std::vector<std::string>{"F4", "F2"})) << "XML ids, then the firmware id, on each paint";
}

TEST_F(PctGeneralTest, DisplayNumberPicksBadgeAndRotation) {
  StartWithController();  // the displays are rotated before the program starts
  const struct {
    int display;
    int badge;  // 0: hidden
    const wchar_t* rotation;
  } cases[] = {{0, IDB_DISPLAY1, L"Display Rotation: 0"},
               {1, IDB_DISPLAY1 + 1, L"Display Rotation: 90"},
               {8, IDB_DISPLAY1 + 8, L"Display Rotation: 270"},
               {9, 0, L"Display Rotation:"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.display);
    SetPCTScreenNumber(0, c.display);
    Repaint();

    EXPECT_EQ(BadgeShown(), c.badge);
    EXPECT_EQ(text(IDC_ROTATION_STATIC), c.rotation);
    // The global screen number follows the stored value on each paint.
    EXPECT_EQ(PCTScreenNumber, c.display);
  }
}

TEST_F(PctGeneralTest, WithoutPctControllerShowsEmptyValues) {
  StartProgram();
  ui::PumpMessages();
  EXPECT_EQ(text(IDC_FIRMWARE_STATIC), L"Firmware Version: ");
  EXPECT_EQ(text(IDC_XMLID1_STATIC), L"XML ID1: 0000");
  EXPECT_EQ(text(IDC_XMLID2_STATIC), L"XML ID2: 0000");
  EXPECT_EQ(text(IDC_ROTATION_STATIC), L"Display Rotation:");
  EXPECT_FALSE(badge().IsShown());
  // 255 is the screen number when no PCT controller is present, and the XML ids then read 0000.
  EXPECT_EQ(PCTScreenNumber, 255);

  mark_events();
  // Sent as a command rather than a click, so the button's state afterwards shows that the page
  // starts nothing and does not disable it.
  page().Command(IDC_FREE_DRAW, ui::BN_CLICKED);
  EXPECT_TRUE(Started().empty()) << "no drawing test without a PCT controller";
  EXPECT_TRUE(enabled(IDC_FREE_DRAW));
}

TEST_F(PctGeneralTest, LanguageFileWithoutThePagesKeysBlanksItsCaptions) {
  // An English file with none of the sections the page reads.
  std::ofstream(language_dir / "lang" / "English.ini", std::ios::trunc) << "[SOUND_PAGE]\nIDC_AUDIO=Audio sound\n";

  StartProgram();
  ui::PumpMessages();
  for (int id : {IDC_INFORMATION_GROUP, IDC_FREE_DRAW, IDC_FIND_RS232, IDC_DISPLAY_STATIC})
    EXPECT_EQ(text(id), L"") << id;
  // The labels come out empty, but the value formatting still adds ": " to them.
  EXPECT_EQ(text(IDC_UTILITY_STATIC).rfind(L": ", 0), 0u);
  EXPECT_EQ(text(IDC_FIRMWARE_STATIC), L": ");
  EXPECT_EQ(text(IDC_ROTATION_STATIC), L"Display Roration:");
}

TEST_F(PctGeneralTest, DrawingTestDrawsWithSeveralFingersOnlyOnWorkstationsOfVistaAndLater) {
  const struct {
    const char* os;
    int major, minor, product_type;
    const char* started;
  } cases[] = {{"Windows 10", 10, 0, 1, "shown same-group sketchprobe.exe -D0 -M1"},
               {"Vista", 6, 0, 1, "shown same-group sketchprobe.exe -D0 -M1"},
               {"Server 2016", 10, 0, 3, "shown same-group sketchprobe.exe -D0 -M0"},
               {"XP", 5, 1, 1, "shown same-group sketchprobe.exe -D0 -M0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.os);
    // The comma operator runs the three teardown steps in order, and only when a dialog exists.
    if (dlg) dlg->DestroyWindow(), dlg.reset(), app.reset();
    ResetAppState();
    StartWithController(c.major, c.minor, c.product_type);
    mark_events();
    Click(IDC_FREE_DRAW);
    EXPECT_EQ(Started(), std::vector<std::string>{c.started});
    // A single program event, with ToolRunning back at 0, shows that the click waited for the
    // drawing test to end.
    EXPECT_EQ(events("program").size(), 1u) << "the drawing test ended before the click returned";
    EXPECT_EQ(ToolRunning, 0);
    EXPECT_TRUE(dlg->IsShown());
    EXPECT_TRUE(page().IsShown());
    EXPECT_TRUE(enabled(IDC_FREE_DRAW));
  }
}

TEST_F(PctGeneralTest, SearchFindsNewControllersAndKeepsTheButtonDisabledUntilTheListIsRebuilt) {
  const struct {
    const char* name;
    int rs232_flag;
    int devices;
  } cases[] = {{"serial ports scanned", 1, 3}, {"serial ports left alone", 0, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (dlg) dlg->DestroyWindow(), dlg.reset(), app.reset();
    ResetAppState();
    StartWithController();
    platform::registry::create_key("SOFTWARE\\VelmoraRes");
    platform::registry::set_dword("SOFTWARE\\VelmoraRes", "Rs232", c.rs232_flag);
    // Plugged without a device-change message: only the search finds them.
    plug(Pct("0x0102"));
    plug({{"kind", "resistive"}, {"bus", "rs232"}, {"port", "COM1"}});

    Click(IDC_FIND_RS232);
    EXPECT_FALSE(enabled(IDC_FIND_RS232));
    EXPECT_FALSE(ui::WaitCursorShown());
    EXPECT_EQ(ToolRunning, 0);
    EXPECT_EQ(SearchFromPCTPage, 1);
    EXPECT_EQ(PCTOldNum, 0);
    EXPECT_EQ(ResOldNum, 0);
    EXPECT_EQ(pct::GetPCTTouchPanels(), 2);
    // The resistive count is the device total minus the two PCT controllers: 1 in the first case,
    // 0 in the second.
    EXPECT_EQ(res::GetTouchPanels(), c.devices - 2);

    // The button stays disabled after 3000 ms of the timer and is enabled again only once the
    // passes publish the new list. After 1000 ms more there is one row per device.
    RunFor(3000);
    EXPECT_FALSE(enabled(IDC_FIND_RS232)) << "the main window's timer alone does not end the search";
    PassesUntilPublished();
    EXPECT_TRUE(enabled(IDC_FIND_RS232));
    RunFor(1000);
    EXPECT_EQ(ButtonTexts().size(), static_cast<std::size_t>(c.devices));
  }
}

TEST_F(PctGeneralTest, SearchWorksWithoutController) {
  StartProgram();
  plug(Pct());
  page().Command(IDC_FIND_RS232, ui::BN_CLICKED);
  EXPECT_FALSE(enabled(IDC_FIND_RS232));
  EXPECT_EQ(pct::GetPCTTouchPanels(), 1);
  PassesUntilPublished();
  EXPECT_TRUE(enabled(IDC_FIND_RS232));
  RunFor(1000);
  // With no controller at the start, the search still lists the one plugged PCT controller as its
  // only row.
  EXPECT_EQ(ButtonTexts(), std::vector<std::wstring>{L"PCTTOUCH0"});
}

}  // namespace
