// Painting as on Windows, headless: a setter that changes nothing is silent,
// a child's repaint leaves its parent alone, and a slider the user holds
// keeps the user's position until it is let go.
#include <functional>

#include "fixture.h"
#include "ui/dialog.h"

namespace {

using namespace ui;
using namespace ui_test;

class LoggingPage : public Dialog {
 public:
  LoggingPage() : Dialog(IDD_ALL_CONTROLS) {}
  std::vector<std::string> notes;

 protected:
  LResult OnNotify(int id, const struct Notify& n) override {
    // Records each slider notification as its code and the slider's position at that moment; other
    // controls' notifications are dropped.
    if (id == IDC_SLIDER)
      notes.push_back(std::to_string(n.code) + " pos " + std::to_string(Item<Slider>(id).GetPos()));
    return 0;
  }
};

class PaintRules : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_TRUE(page.Create(nullptr)) << page.LastError();
    page.ShowWindow(true);
    PumpMessages();
    // Drops the notes from creation and the first show, so each test starts empty.
    page.notes.clear();
  }
  Slider& slider() { return page.Item<Slider>(IDC_SLIDER); }
  LoggingPage page;
};

TEST_F(PaintRules, SettersThatChangeNothingNeitherInvalidateNorNotify) {
  struct Case {
    const char* what;
    int id;
    std::function<void(Window&)> set;
  };
  const Case cases[] = {
      {"slider range", IDC_SLIDER, [](Window& w) { static_cast<Slider&>(w).SetRange(0, 15, true); }},
      {"slider position", IDC_SLIDER, [](Window& w) { static_cast<Slider&>(w).SetPos(3); }},
      {"slider ticks", IDC_SLIDER, [](Window& w) { static_cast<Slider&>(w).SetTicFreq(5); }},
      {"text", IDC_TEXT, [](Window& w) { w.SetWindowText(L"Static text"); }},
      {"check", IDC_CHECK, [](Window& w) { static_cast<Button&>(w).SetCheck(1); }},
      {"enabled", IDC_PUSH, [](Window& w) { w.EnableWindow(true); }},
      {"shown", IDC_PUSH, [](Window& w) { w.ShowWindow(true); }},
      {"rectangle", IDC_CANVAS, [](Window& w) { w.MoveWindow({10, 10, 30, 30}); }},
      {"font", IDC_TEXT, [](Window& w) { w.SetFont(Font{L"Arial", 14}); }},
      {"selection", IDC_COMBO, [](Window& w) { static_cast<ComboBox&>(w).SetCurSel(-1); }},
      {"progress", IDC_PROGRESS, [](Window& w) { static_cast<ProgressBar&>(w).SetPos(40); }},
      {"bitmap", IDC_PICTURE, [](Window& w) { static_cast<Static&>(w).SetBitmap(std::nullopt); }},
  };
  for (const Case& c : cases) {
    Window& w = *page.GetDlgItem(c.id);
    // The first call brings the control to the value, and the pump settles its paint. Counts are
    // then taken, and the same call repeated must leave the control not needing paint, add no
    // paint to it or the page, and send no notification.
    c.set(w);
    PumpMessages();
    const int paints = headless::PaintCount(w), page_paints = headless::PaintCount(page);
    page.notes.clear();
    c.set(w);
    EXPECT_FALSE(w.NeedsPaint()) << c.what;
    PumpMessages();
    EXPECT_EQ(headless::PaintCount(w), paints) << c.what;
    EXPECT_EQ(headless::PaintCount(page), page_paints) << c.what;
    EXPECT_TRUE(page.notes.empty()) << c.what;
  }
}

TEST_F(PaintRules, AChildsRepaintLeavesItsParentAlone) {
  const int page_paints = headless::PaintCount(page);
  auto& text = *page.GetDlgItem(IDC_TEXT);
  const int text_paints = headless::PaintCount(text);
  text.SetWindowText(L"Another text");
  slider().SetPos(9);
  PumpMessages();
  // The text repaints exactly once, and the page not at all.
  EXPECT_EQ(headless::PaintCount(text), text_paints + 1);
  EXPECT_EQ(headless::PaintCount(page), page_paints);
  // The slider's SetPos(9) shows up as a single notification with code -12 and position 9.
  EXPECT_EQ(page.notes, (std::vector<std::string>{"-12 pos 9"})) << "the slider tells it is drawn";
}

TEST_F(PaintRules, AHeldSliderKeepsTheUsersPositionUntilLetGo) {
  slider().SetRange(0, 100);
  slider().SetPos(20);
  ASSERT_TRUE(slider().UserDrag(60));
  // UserDrag puts the thumb at 60 under the user's hold, so this SetPos(20) leaves it there.
  slider().SetPos(20);  // a refresh while the thumb is held
  EXPECT_EQ(slider().GetPos(), 60);
  slider().UserRelease();
  // Releasing sends code -16 with the held position, 60; only after that does SetPos take effect.
  EXPECT_EQ(page.notes.back(), "-16 pos 60");
  slider().SetPos(20);  // the page's own value after the release
  EXPECT_EQ(slider().GetPos(), 20);
}

TEST_F(PaintRules, KeysStepASliderAsATrackbarsDoAndEndWithARelease) {
  struct Case {
    int vk;
    int expected;
  };
  // Starting from 50 in a 0 to 100 range: right and down step up by 1, left and up step down by 1,
  // page down and page up move by 20, and Home and End go to the range ends.
  const Case cases[] = {{VK_RIGHT, 51}, {VK_DOWN, 51}, {VK_LEFT, 49}, {VK_UP, 49},
                        {VK_NEXT, 70}, {VK_PRIOR, 30}, {VK_HOME, 0},  {VK_END, 100}};
  slider().SetRange(0, 100);
  for (const Case& c : cases) {
    slider().SetPos(50);
    page.notes.clear();
    ASSERT_TRUE(slider().UserKeyDown(c.vk)) << c.vk;
    // Each key is followed by a release, whose -16 notification carries the final position.
    slider().UserRelease();
    EXPECT_EQ(slider().GetPos(), c.expected) << c.vk;
    EXPECT_EQ(page.notes.back(), "-16 pos " + std::to_string(c.expected)) << c.vk;
  }
  // Enter is no slider key, and a disabled slider takes no keys; both calls return false.
  EXPECT_FALSE(slider().UserKeyDown(VK_RETURN));
  slider().EnableWindow(false);
  EXPECT_FALSE(slider().UserKeyDown(VK_END));
}

}  // namespace
