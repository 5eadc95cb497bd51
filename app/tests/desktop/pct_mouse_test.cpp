// The PCT mouse and click page on the desktop: every radio button, check box
// and button, and the right-click time slider, with what each leaves in the
// controller's stored parameters.
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "AppState.h"
#include "caplib/caplib.h"
#include "desktop_fixture.h"
#include "platform/registry.h"
#include "platform/sync.h"
#include "resource.h"
#include "sim/events.h"
#include "sim/windows.h"

namespace {

// Tests the PCT mouse page after SetUp plugs one PCT controller, chooses row 1 and requires that
// this page is the one shown. Stored wraps a caplib getter in a lambda that first expects the
// reload of all parameters from the registry to return 1 and then reads controller 0, so every
// check sees the persisted value rather than what the page holds. The small wrapper functions give
// each getter the plain int(int) signature Stored takes. VisibilityLog pairs each Show and Hide of
// the main window with the simulated machine's last event sequence number, so the Map Device test
// can order them against the tool's process event.
class PctMouseDesktopTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    PlugAndChoose(Pct(), 1);
    ASSERT_EQ(ShownPage(), &page());
  }

  pPCTMouseDlg& page() const { return dlg->pct_mouse; }
  // One of the controller's values as the registry keeps it, read afresh.
  static std::function<int()> Stored(int (*get)(int)) {
    // The getter pointer is captured by value, so the lambda outlives this call, and the reload
    // expectation runs on each read rather than once.
    return [get] {
      EXPECT_EQ(GetCurrAllParamasReg(0), 1);
      return get(0);
    };
  }
};

// A window's widget shown and hidden, each time with the machine's last event then.
class VisibilityLog : public QObject {
 public:
  // Returning false lets every event go on to the widget. Only Show and Hide are logged.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
      changes.emplace_back(event->type(), sim::last_event_seq());
    return false;
  }
  // Kept in arrival order, each entry holding the event type and the sequence number current when
  // it arrived.
  std::vector<std::pair<QEvent::Type, std::int64_t>> changes;
};

// Each wrapper turns one caplib getter into the int(int) function pointer that Stored accepts.
int Digitizer(int i) { return GetDigitizer(i); }
int ClickMode(int i) { return GetClickMode(i); }
int PopUp(int i) { return GetRightDownPopUp(i); }
int DisableRight(int i) { return GetDisableRight(i); }
int RightTime(int i) { return GetRightTime(i); }

TEST_F(PctMouseDesktopTest, RadioButtonsCheckBoxesAndButtonsChangeTheController) {
  ASSERT_EQ(platform::registry::create_key("SOFTWARE\\Microsoft\\Wisp\\Pen\\Digimon"), platform::registry::Status::Ok);
  // Marked after the key is created, so the final StartedPrograms check counts only what the
  // clicks below start.
  mark_events();
  // The cases run in order, so a check box listed twice expects the opposite value the second
  // time, and Mouse HID and then Digitizer HID are both chosen before Map Device. Map Device
  // therefore runs in digitizer HID mode and must leave exactly one started program.
  ExpectClicksTakeEffect(page(), {
                                     {"Mouse HID", IDC_MOUSE_HID, Stored(Digitizer), 0},
                                     {"Click on touch", IDC_CLICK_TOUCH_RADIO, Stored(ClickMode), 1},
                                     {"Click on release", IDC_CLICK_RELEASE_RADIO, Stored(ClickMode), 2},
                                     {"Right button prior", IDC_RIGHT_DELAY_RADIO, Stored(ClickMode), 3},
                                     {"MouseEmu", IDC_MOUSE_RADIO, Stored(ClickMode), 0},
                                     {"pop-up menu on", IDC_RIGHT_DOWN_POPUP, Stored(PopUp), 1},
                                     {"pop-up menu off", IDC_RIGHT_DOWN_POPUP, Stored(PopUp), 0},
                                     {"automatic right click off", IDC_AUTO_RIGHT, Stored(DisableRight), 1},
                                     {"automatic right click on", IDC_AUTO_RIGHT, Stored(DisableRight), 0},
                                     {"Digitizer HID", IDC_DIGITIZER_HID, Stored(Digitizer), 1},
                                     {"Map Device", IDC_MAP_DEVICE, [this] { return static_cast<int>(StartedPrograms().size()); }, 1},
                                 });
  EXPECT_EQ(StartedPrograms(), std::vector<std::string>{"shown same-group tabletpc.exe"})
      << "in digitizer HID the Windows tablet settings map the panel";
}

TEST_F(PctMouseDesktopTest, RightClickTimeSliderMovesByMouseAndKeysAndSetsTheTime) {
  // The slider is tried with the mouse HID chosen.
  ClickControl(page(), IDC_MOUSE_HID);  // digitizer HID leaves the slider off
  ExpectSliderWorks(page(), {"right-click time", IDC_RIGHT_TIME_SLIDER, IDC_RIGHT_TIME_EDIT, 6, Stored(RightTime),
                             [](int step) {
                               wchar_t text[16];
                               // Maps the step to seconds at 250 ms per step from 500 ms, for
                               // example step 0 gives 0.50 and step 2 gives (500 + 500) / 1000,
                               // shown as 1.00.
                               std::swprintf(text, 16, L"%.2f", (step * 250 + 500) / 1000.0);
                               return std::wstring(text);
                             }});
}

}  // namespace

namespace {

TEST_F(PctMouseDesktopTest, MapDeviceHidesTheMainWindowWhileTheMappingToolRuns) {
  ClickControl(page(), IDC_MOUSE_HID);
  // A mapping tool already runs, so the one the page starts ends at once.
  sim::windows::create("capscreenmap", "MONITOR_MATCHING", "test");
  bool held_elsewhere = false;
  // held_elsewhere is an out value from create. running_tool keeps the mutex alive until the test
  // ends, so the tool the click starts finds it taken.
  const auto running_tool = platform::sync::NamedMutex::create("capscreenmap_exe", held_elsewhere);
  VisibilityLog log;
  // The filter is on only around the click, so the log holds just the hide and show the click
  // causes.
  WidgetFor(*dlg)->installEventFilter(&log);
  mark_events();
  ClickControl(page(), IDC_MAP_DEVICE);
  WidgetFor(*dlg)->removeEventFilter(&log);
  const auto started = events("process");
  ASSERT_EQ(started.size(), 1u);
  ASSERT_EQ(started[0].target, "capscreenmap.exe");
  // Exactly two changes are required: one hide, then one show.
  ASSERT_EQ(log.changes.size(), 2u);
  EXPECT_EQ(log.changes[0].first, QEvent::Hide);
  // Ordering uses sequence numbers: the hide must come strictly before the process event, and the
  // show at or after it.
  EXPECT_LT(log.changes[0].second, started[0].seq) << "hidden before the tool starts";
  EXPECT_EQ(log.changes[1].first, QEvent::Show);
  EXPECT_GE(log.changes[1].second, started[0].seq) << "shown again once it has ended";
  EXPECT_TRUE(WidgetFor(*dlg)->isVisible());
}

}  // namespace
