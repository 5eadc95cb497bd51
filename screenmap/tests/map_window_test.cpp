// The window: where it stands and when it moves on, what it draws, what ends
// it, and when the tool shows no window at all.
#include <gmock/gmock.h>

#include "screenmap_fixture.h"
#include "ui/app.h"
#include "ui/headless.h"
// After the dialog layer, whose names it defines as macros.
#include "resource.h"

namespace {

using screenmap::MapWindow;
using ui::headless::DrawOp;

// Copies the simulated display's left, top, right and bottom into a UI rect, so a window rect can
// be compared with an entry of kThreeDisplays.
ui::Rect AsRect(const platform::display::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

// Keeps only the text-drawing ops, in the order they appear in the headless drawing list; the
// pointers point into that list.
std::vector<const DrawOp*> Texts(const ui::Window& window) {
  std::vector<const DrawOp*> texts;
  for (const auto& op : ui::headless::Drawing(window))
    if (op.kind == DrawOp::Kind::TextOut) texts.push_back(&op);
  return texts;
}

// Each test of this fixture starts with one PCT panel with the default collections, which the
// tests below touch as "pct1".
class MapWindowTest : public ScreenMapTest {
 protected:
  void SetUp() override {
    ScreenMapTest::SetUp();
    plug(Pct());
  }
};

// With three displays the window stands four seconds on each while its second text counts 3, 2, 1,
// 0, and after display 3 the walk wraps, so seconds 12 and 13 show display 1 again.
TEST_F(MapWindowTest, WalksFromDisplayToDisplayFourSecondsEachCountingDown) {
  SetDisplays(kThreeDisplays);
  ASSERT_EQ(StartTool(), std::nullopt);
  struct Step {
    int display;
    const wchar_t* countdown;
  };
  // One step a second from the start: 3, 2, 1, 0 on each display, then the next.
  const std::vector<Step> steps{{1, L"3"}, {1, L"2"}, {1, L"1"}, {1, L"0"}, {2, L"3"}, {2, L"2"}, {2, L"1"},
                                {2, L"0"}, {3, L"3"}, {3, L"2"}, {3, L"1"}, {3, L"0"}, {1, L"3"}, {1, L"2"}};
  for (std::size_t second = 0; second < steps.size(); ++second) {
    SCOPED_TRACE("second " + std::to_string(second));
    // Step 0 is checked right after StartTool; each later step moves the virtual clock on by one
    // second.
    if (second > 0) RunFor(1000);
    EXPECT_EQ(Window().CurrentDisplay(), steps[second].display);
    // Display numbers are 1-based, so display n stands on kThreeDisplays[n - 1].
    EXPECT_EQ(Window().GetWindowRect(), AsRect(kThreeDisplays[steps[second].display - 1]));
    const auto texts = Texts(Window());
    // While the countdown shows, three texts are drawn (prompt, countdown, abort hint), so index 1
    // is the countdown.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[1]->text, steps[second].countdown);
  }
}

TEST_F(MapWindowTest, PaintsThePromptCentredOnTheDisplayItStandsOn) {
  SetDisplays(kThreeDisplays);
  ASSERT_EQ(StartTool(), std::nullopt);
  // The window is a topmost popup with an empty title, under a fixed class name and with both
  // icons taken from the resource script.
  EXPECT_EQ(Window().GetStyle() & ui::style::WS_POPUP, ui::style::WS_POPUP);
  EXPECT_EQ(Window().GetExStyle() & ui::style::WS_EX_TOPMOST, ui::style::WS_EX_TOPMOST);
  EXPECT_EQ(Window().GetWindowText(), L"");
  EXPECT_EQ(Window().ClassName(), L"MONITOR_MATCHING");
  ASSERT_NE(Window().GetIcon(true), nullptr);
  ASSERT_NE(Window().GetIcon(false), nullptr);
  EXPECT_EQ(Window().GetIcon(true)->resource_id, IDI_SCREENMAP);
  EXPECT_EQ(Window().GetIcon(false)->resource_id, IDI_SCREENMAP_SMALL);
  // Four seconds on, the window stands on display 2, whose rect {-1280, 0, 0, 1024} is 1280 x
  // 1024; the text points below are in window coordinates, so x 640 is half that width.
  RunFor(4000);  // display 2: 1280 x 1024

  const ui::Font big{L"MS Sans Serif", 30, 30, 700}, small{L"MS Sans Serif", 20, 20, 700};
  struct Expected {
    std::wstring text;
    ui::Point at;
    ui::Color color;
    ui::Font font;
  };
  // The prompt is drawn in blue in the larger font, the countdown in white and the abort hint in
  // red, all centred and with a transparent background.
  const std::vector<Expected> expected{{L"Touch me to align.", {640, 409}, ui::Rgb(0, 0, 255), big},
                                       {L"3", {640, 614}, ui::Rgb(255, 255, 255), small},
                                       {L"Press [ESC] to abort.", {640, 716}, ui::Rgb(255, 0, 0), small}};
  const auto texts = Texts(Window());
  ASSERT_EQ(texts.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(texts[i]->text, expected[i].text);
    EXPECT_EQ(texts[i]->from, expected[i].at);
    EXPECT_EQ(texts[i]->color, expected[i].color);
    EXPECT_EQ(texts[i]->font, expected[i].font);
    EXPECT_EQ(texts[i]->align, ui::TextAlign::Center);
    EXPECT_TRUE(texts[i]->transparent);
  }
  // The first op fills the window gray, so the texts are drawn over it.
  const auto& ops = ui::headless::Drawing(Window());
  ASSERT_FALSE(ops.empty());
  EXPECT_EQ(ops.front().kind, DrawOp::Kind::FillRect);
  EXPECT_EQ(ops.front().color, ui::Rgb(128, 128, 128));
}

// Without SetDisplays the machine keeps one display, 1920 x 1080 at the origin as the rect check
// shows; after twenty seconds the window has not moved and draws only the prompt and the abort
// hint.
TEST_F(MapWindowTest, WithOneDisplayItStaysWithoutCountdown) {
  ASSERT_EQ(StartTool(), std::nullopt);
  RunFor(20000);
  ASSERT_TRUE(WindowShown());
  EXPECT_EQ(Window().CurrentDisplay(), 1);
  EXPECT_EQ(Window().GetWindowRect(), (ui::Rect{0, 0, 1920, 1080}));
  const auto texts = Texts(Window());
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->text, L"Touch me to align.");
  EXPECT_EQ(texts[1]->text, L"Press [ESC] to abort.");
}

TEST_F(MapWindowTest, DisplayChangesByAnotherProcessMoveTheWindowAndTheWalk) {
  SetDisplays(kThreeDisplays);
  ASSERT_EQ(StartTool(), std::nullopt);
  RunFor(4000);
  ASSERT_EQ(Window().CurrentDisplay(), 2);
  const struct {
    std::vector<std::string> layout;
    int display;
    ui::Rect rect;
    std::size_t texts;
  } steps[] = {
      {{"1920x1080+0+0", "1600x900+1920+0"}, 2, {1920, 0, 3520, 900}, 3},
      {{"1920x1080+0+0"}, 1, {0, 0, 1920, 1080}, 2},
      {{"800x600+0+0", "1024x768+800+0"}, 1, {0, 0, 800, 600}, 3},
  };
  // First step: display 2 becomes 1600 x 900 right of display 1, and the window stays on display 2
  // at the new rect; with one display left it falls back to display 1 and drops the countdown;
  // with two again it stays on display 1 and the countdown comes back.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.layout.size());
    std::vector<std::string> args{"display", "layout"};
    args.insert(args.end(), step.layout.begin(), step.layout.end());
    // The layout is changed by the simulator program running as a child process, outside the tool.
    const auto r = velmora_test::run_program("velmora-sim", args);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Ten milliseconds of virtual time let the window follow the change before it is checked.
    RunFor(10);
    EXPECT_EQ(Window().CurrentDisplay(), step.display);
    EXPECT_EQ(Window().GetWindowRect(), step.rect);
    EXPECT_EQ(Texts(Window()).size(), step.texts) << "the countdown shows while there are displays to walk";
  }
  // Four more seconds on display 1 of the last layout take the walk to display 2.
  RunFor(4000);
  EXPECT_EQ(Window().CurrentDisplay(), 2) << "the walk goes on over the new displays";
}

TEST_F(MapWindowTest, EscapeEndsWithoutBindingWhileOtherKeysAndCloseDoNothing) {
  SetDisplays(kThreeDisplays);
  ASSERT_EQ(StartTool(), std::nullopt);
  RunFor(4000);
  // Only events after this point count; neither Return nor WM_CLOSE ends the window, and the
  // Escape below does so without any feature report to pct1 or registry event, so nothing is
  // bound.
  mark_events();

  ui::PressKey(Window(), ui::VK_RETURN);
  Window().SendMessage(ui::WM_CLOSE);
  RunFor(100);
  ASSERT_TRUE(WindowShown());

  ui::PressKey(Window(), ui::VK_ESCAPE);
  EXPECT_FALSE(WindowShown());
  EXPECT_THAT(reports_sent("pct1"), testing::IsEmpty());
  EXPECT_THAT(events("registry"), testing::IsEmpty());
}

TEST_F(MapWindowTest, TouchesOfPanelsOutsideTheTableAreIgnored) {
  ASSERT_EQ(StartTool(), std::nullopt);
  // The device table is built when the tool starts, so the panel plugged now is not in it, and its
  // touch neither ends the window nor sends reports.
  const std::string late = plug(Pct());  // not there when the table was built
  mark_events();
  Touch(late);
  EXPECT_TRUE(WindowShown());
  EXPECT_THAT(reports_sent("pct1"), testing::IsEmpty());
  EXPECT_THAT(reports_sent(late), testing::IsEmpty());
}

TEST_F(MapWindowTest, AControllerNeitherLibraryKnowsIsNotRecorded) {
  // With the fixture's own panel these make ten controllers, pct1 to pct10.
  for (int i = 0; i < 9; ++i) plug(Pct());  // caplib keeps nine controllers; the tenth has no index
  ASSERT_EQ(StartTool(), std::nullopt);
  mark_events();
  Touch("pct10");
  EXPECT_TRUE(WindowShown());
  // No device in the window's table is numbered above 8, so pct10 has no entry: its touch leaves
  // the window up and sends no feature report, while a touch on pct9 ends it.
  for (const auto& device : Window().RawDevices().Devices()) EXPECT_LE(device.number, 8);
  EXPECT_THAT(events("set_feature"), testing::IsEmpty());
  Touch("pct9");
  EXPECT_FALSE(WindowShown());
}

// The plain fixture is used, so the only panel has just a digitizer collection; the window's
// device table stays empty, a touch does not end the window and only Escape does.
TEST_F(ScreenMapTest, WithASinglePointingDeviceNoTouchCanBind) {
  plug(Pct({"digitizer"}));
  ASSERT_EQ(StartTool(), std::nullopt);
  EXPECT_TRUE(Window().RawDevices().Devices().empty());
  Touch("pct1");
  ASSERT_TRUE(WindowShown());
  ui::PressKey(Window(), ui::VK_ESCAPE);
  EXPECT_FALSE(WindowShown());
}

// StartTool returns 0 and shows no window both with no controller at all and with a controller but
// an empty display layout.
TEST_F(ScreenMapTest, ShowsNoWindowWithoutControllersOrDisplays) {
  EXPECT_EQ(StartTool(), 0) << "no controller";
  EXPECT_FALSE(WindowShown());

  plug(Pct());
  SetDisplays({});
  EXPECT_EQ(StartTool(), 0) << "no display";
  EXPECT_FALSE(WindowShown());
}

TEST_F(ScreenMapTest, ASecondInstanceEndsAtOnceWithCodeOne) {
  plug(Pct());
  bool held = false;
  // `first` keeps the named mutex for the whole test, so the tool started after it returns 1 at
  // once and shows no window.
  const auto first = platform::sync::NamedMutex::create("capscreenmap_exe", held);
  ASSERT_FALSE(held);
  EXPECT_EQ(StartTool(), 1);
  EXPECT_FALSE(WindowShown());
}

}  // namespace
