// The Qt backend driven by Qt's own mouse and keyboard events: a page that
// refreshes its controls on every paint (as the settings pages do) still
// lets the user drag and key its slider and click its buttons, and a
// child's repaint never runs the page's paint.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTest>
#include <QAbstractButton>

#include "ui/app.h"
#include "ui/dialog.h"
#include "velmora_test/qt_offscreen.h"
#include "ui/qt_backend.h"
#include "ui/resources.h"

namespace {

using namespace ui;

// GetDlgItem and Item look controls up by these values, so each must equal the id used in the
// IDD_ALL_CONTROLS template. An enumerator without a value is one above the one before, so
// IDC_TEXT is 501, IDC_RADIO_A is 506 and IDC_RADIO_B is 507.
enum Ids {
  IDD_ALL_CONTROLS = 500, IDC_TEXT, IDC_PUSH = 503, IDC_CHECK = 505, IDC_RADIO_A, IDC_RADIO_B, IDC_SLIDER = 511,
  IDC_LIST = 513
};

// Keeps the slider on its stored value and the radios disabled and enabled
// again in every paint, and stores what the user leaves on the slider.
class RefreshingPage : public Dialog {
 public:
  RefreshingPage() : Dialog(IDD_ALL_CONTROLS) {}
  // The slider tests count from this value: Right must give 41, and a drag must end above 40.
  int stored = 40;
  // Counts OnPaint calls, so a test can tell whether a child's repaint or a button press reached
  // the page's own paint.
  int refreshes = 0;
  // Log of releases and commands that the tests compare whole, which is why SetUp clears it once
  // the page has settled.
  std::vector<std::string> notes;

 protected:
  // Every paint puts the slider back on stored and toggles both radios. A drag can only move the
  // thumb past 40 if a held thumb is not pulled back by SetPos, and a held radio must stay down
  // through the disable.
  void OnPaint(Canvas&) override {
    ++refreshes;
    auto& slider = Item<Slider>(IDC_SLIDER);
    slider.SetRange(0, 100);
    slider.SetPos(stored);
    for (int id : {IDC_RADIO_A, IDC_RADIO_B}) GetDlgItem(id)->EnableWindow(false);
    for (int id : {IDC_RADIO_A, IDC_RADIO_B}) GetDlgItem(id)->EnableWindow(true);
  }
  LResult OnNotify(int id, const struct Notify& n) override {
    // Only the release notice stores the position. Until then, each paint calls SetPos with the
    // old stored value.
    if (id == IDC_SLIDER && n.code == NM_RELEASEDCAPTURE) {
      stored = Item<Slider>(id).GetPos();
      notes.push_back("released " + std::to_string(stored));
      // The repaint sets the new stored value back onto the slider, so after a release the slider
      // and stored agree.
      Invalidate(true);
    }
    return 0;
  }
  // Logged as "command <id> <code>". The radio test expects code 0 for a click.
  void OnCommand(int id, int code) override { notes.push_back("command " + std::to_string(id) + " " + std::to_string(code)); }
};

class QtInput : public ::testing::Test {
 protected:
  // Installs the Qt backend once for the suite, before any page is created.
  static void SetUpTestSuite() {
    velmora_test::InstallQt();
  }
  // The order matters. Resources are pointed at before Create can find the template. The page is
  // shown and settled, its exposure is awaited, and it is settled again. Only then are the notes
  // cleared, so each test sees only its own.
  void SetUp() override {
    resources::SetDirectory(VELMORA_EXAMPLE_RESOURCES);
    ASSERT_TRUE(page.Create(nullptr)) << page.LastError();
    page.ShowWindow(true);
    Settle();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(qt::WidgetOf(page)));
    Settle();
    page.notes.clear();
  }
  void TearDown() override { page.DestroyWindow(); }
  // Everything due runs: the dialog layer's messages and Qt's events.
  static void Settle() {
    // Alternating the two pumps five times lets work that one loop queues for the other still run
    // inside a single Settle.
    for (int i = 0; i < 5; ++i) {
      PumpMessages();
      QCoreApplication::processEvents();
    }
  }
  // Assumes that the Qt backend backs a Slider with a QSlider.
  QSlider& QSliderOf() { return *static_cast<QSlider*>(qt::WidgetOf(*page.GetDlgItem(IDC_SLIDER))); }
  // Asks the slider's own style where the handle sits for the current orientation, range and
  // position, so a press lands on the thumb whatever the style or the widget size.
  QPoint ThumbCentre() {
    QSlider& s = QSliderOf();
    QStyleOptionSlider option;
    option.initFrom(&s);
    option.orientation = s.orientation();
    option.minimum = s.minimum();
    option.maximum = s.maximum();
    option.sliderPosition = s.sliderPosition();
    option.sliderValue = s.value();
    option.subControls = QStyle::SC_SliderHandle;
    return s.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &s).center();
  }
  RefreshingPage page;
};

TEST_F(QtInput, ARepaintingChildLeavesThePageAloneAndIdleMeansIdle) {
  // Baselines are taken after SetUp has settled, so only paints caused by this test count.
  const int refreshes = page.refreshes, page_paints = qt::PaintCount(page);
  Window& text = *page.GetDlgItem(IDC_TEXT);
  const int text_paints = qt::PaintCount(text);
  // Both changes repaint children only. The page's paint count and its refresh count must stay the
  // same.
  text.SetWindowText(L"Changed");
  page.Item<Slider>(IDC_SLIDER).EnableWindow(false);
  page.Item<Slider>(IDC_SLIDER).EnableWindow(true);
  Settle();
  // Waiting 100 ms lets timers and delayed repaints fire, so "idle" means nothing was due, not
  // just nothing yet.
  QTest::qWait(100);
  Settle();
  EXPECT_GT(qt::PaintCount(text), text_paints);
  EXPECT_EQ(qt::PaintCount(page), page_paints);
  EXPECT_EQ(page.refreshes, refreshes);
}

TEST_F(QtInput, TheThumbFollowsADragAndThePageGetsTheReleasedPosition) {
  QSlider& s = QSliderOf();
  const QPoint from = ThumbCentre();
  // The thumb is pressed at its centre and then moved right in 5-pixel steps up to 60 pixels.
  // Before each settle the page repaints, and that repaint calls SetPos(40).
  QTest::mousePress(&s, Qt::LeftButton, {}, from);
  for (int dx = 5; dx <= 60; dx += 5) {
    QTest::mouseMove(&s, from + QPoint(dx, 0));
    page.Invalidate(true);  // the page refreshes while the thumb is held
    Settle();
  }
  // The position is read through the dialog layer and compared with the QSlider, so both views
  // agree while the thumb is held.
  const int dragged = page.Item<Slider>(IDC_SLIDER).GetPos();
  EXPECT_GT(dragged, 40);
  EXPECT_EQ(s.value(), dragged);
  QTest::mouseRelease(&s, Qt::LeftButton, {}, from + QPoint(60, 0));
  Settle();
  // Exactly one release notice is expected, carrying the dragged position, which also becomes
  // stored.
  EXPECT_EQ(page.notes, (std::vector<std::string>{"released " + std::to_string(dragged)}));
  EXPECT_EQ(page.stored, dragged);
  EXPECT_EQ(s.value(), dragged);
}

TEST_F(QtInput, KeysAndChannelClicksMoveTheSliderAsOnATrackbar) {
  QSlider& s = QSliderOf();
  s.setFocus();
  struct Case {
    Qt::Key key;
    int expected;
  };
  // From 40 in 0..100: Right gives 41, Up moves one step down again to 40, and PageDown goes a
  // page of 20 to 60. Home gives 0 and End gives 100. Because stored changes, each key must end in
  // the release notice.
  const Case cases[] = {{Qt::Key_Right, 41}, {Qt::Key_Up, 40}, {Qt::Key_PageDown, 60}, {Qt::Key_Home, 0}, {Qt::Key_End, 100}};
  for (const Case& c : cases) {
    QTest::keyClick(&s, c.key);
    Settle();
    EXPECT_EQ(page.stored, c.expected) << c.key;
    EXPECT_EQ(s.value(), c.expected) << c.key;
  }
  page.notes.clear();
  // After End the thumb sits at 100. A click at x = 4 falls in the channel left of it and moves
  // one page toward the click, giving 80.
  QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(4, s.height() / 2));  // the channel left of the thumb
  Settle();
  EXPECT_EQ(page.stored, 80) << "one page towards the click";
  EXPECT_EQ(page.notes, (std::vector<std::string>{"released 80"}));
}

TEST_F(QtInput, AButtonHeldDownThroughARefreshStillClicks) {
  QWidget* radio = qt::WidgetOf(*page.GetDlgItem(IDC_RADIO_B));
  const QPoint on_circle(6, radio->height() / 2);  // on its circle
  QTest::mousePress(radio, Qt::LeftButton, {}, on_circle);
  // The repaint disables and re-enables both radios while B is held. The isDown check below proves
  // the press survived that.
  page.Invalidate(true);
  Settle();
  ASSERT_TRUE(static_cast<QAbstractButton*>(radio)->isDown());
  QTest::mouseRelease(radio, Qt::LeftButton, {}, on_circle);
  // Read before the last Settle, so only paints up to the release are counted.
  const int refreshes = page.refreshes;
  Settle();
  // One click gives one command with code 0, and it leaves the radio checked.
  EXPECT_EQ(page.notes, (std::vector<std::string>{"command " + std::to_string(IDC_RADIO_B) + " 0"}));
  EXPECT_EQ(page.Item<Button>(IDC_RADIO_B).GetCheck(), 1);
  EXPECT_GT(refreshes, 1) << "the page refreshed while the button was down";
}

TEST_F(QtInput, FocusedSlidersAndListsShowTheFocusRectangle) {
  QWidget* top = qt::WidgetOf(page);
  // The window is made active first, so SetFocus gives real keyboard focus, which hasFocus then
  // checks.
  top->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(top));
  auto& list = page.Item<ListView>(IDC_LIST);
  // A column and a selected row give the list something to draw besides its background.
  list.InsertColumn(0, L"Row", 80);
  list.InsertItem(0, L"first");
  list.SetItemState(0, ListView::kSelected, ListView::kSelected);
  for (int id : {IDC_SLIDER, IDC_LIST}) {
    SCOPED_TRACE(id);
    Window& control = *page.GetDlgItem(id);
    // Focus goes to the push button first, giving an unfocused picture of the control. The focused
    // grab must differ from it.
    page.GetDlgItem(IDC_PUSH)->SetFocus();
    Settle();
    const QImage unfocused = qt::WidgetOf(control)->grab().toImage();
    control.SetFocus();
    Settle();
    ASSERT_TRUE(qt::WidgetOf(control)->hasFocus());
    EXPECT_NE(qt::WidgetOf(control)->grab().toImage(), unfocused);
  }
}

}  // namespace
