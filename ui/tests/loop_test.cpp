/*
 * Exercises the headless message loop through a logging dialog. Posted messages run in order
 * before a pending paint, several invalidations merge into one paint, and hidden windows hold
 * their paint until shown. Sent messages run at once and return the handler's result, and timers
 * fire on the virtual clock. Further tests cover: calls from a worker thread carried out on the
 * GUI thread; WM_DISPLAYCHANGE reaching a child but not an owned pop-up; a paint that frees
 * windows queued for their own paint; and a modal loop that stops dispatching once its dialog
 * ends. The fixture creates and shows the dialog, pumps once and clears the log, so each test sees
 * only its own messages.
 */
#include <memory>
#include <thread>

#include "fixture.h"
#include "ui/dialog.h"

namespace {

using namespace ui;
using ui_test::HeadlessTest;

// Logs every handler call in order.
class Logger : public Dialog {
 public:
  Logger() : Dialog(ui_test::IDD_ALL_CONTROLS) {}
  std::vector<std::string> log;
  // Recorded by OnUserMessage so a test can check which thread ran the handler.
  std::thread::id handler_thread;

 protected:
  void OnPaint(Canvas&) override { log.push_back("paint"); }
  // Each timer line carries the virtual clock's time, so a test can check exact firing moments.
  void OnTimer(int id) override { log.push_back("timer " + std::to_string(id) + " at " + std::to_string(platform::os::now_ms())); }
  LResult OnUserMessage(unsigned msg, WParam w, LParam) override {
    handler_thread = std::this_thread::get_id();
    log.push_back("user " + std::to_string(msg - WM_USER) + " " + std::to_string(w));
    // Returns twice wParam: SendMessage(WM_USER + 0x10, 21) yields 42, and the log reads "user 16
    // 21".
    return static_cast<LResult>(w) * 2;
  }
};

class MessageLoop : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_TRUE(dialog.Create(nullptr)) << dialog.LastError();
    dialog.ShowWindow(true);
    PumpMessages();
    // Clears the paint from the show-and-pump, so each test starts with an empty log.
    dialog.log.clear();
  }
  Logger dialog;
};

TEST_F(MessageLoop, PaintWaitsForAnEmptyQueueAndPostsKeepTheirOrder) {
  dialog.Invalidate(false);
  dialog.PostMessage(WM_USER + 1, 1);
  dialog.PostMessage(WM_USER + 2, 2);
  EXPECT_TRUE(dialog.log.empty());
  PumpMessages();
  // Invalidate was called before both posts, yet the paint comes last: the paint waits until the
  // posted messages are drained.
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"user 1 1", "user 2 2", "paint"}));
}

TEST_F(MessageLoop, InvalidationsMergeIntoOnePaintAndHiddenWindowsWait) {
  dialog.Invalidate(false);
  // An erasing and a non-erasing invalidation merge into a single paint, whose drawing starts with
  // the erase fill.
  dialog.Invalidate(true);
  PumpMessages();
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"paint"}));
  // The erase comes before the window's own drawing.
  ASSERT_FALSE(headless::Drawing(dialog).empty());
  EXPECT_EQ(headless::Drawing(dialog).front().kind, headless::DrawOp::Kind::FillRect);

  dialog.ShowWindow(false);
  dialog.Invalidate(true);
  PumpMessages();
  // Hidden, the invalidated dialog does not paint; showing it again releases the pending paint.
  EXPECT_EQ(dialog.log.size(), 1u);
  dialog.ShowWindow(true);
  PumpMessages();
  EXPECT_EQ(dialog.log.size(), 2u);
}

TEST_F(MessageLoop, SendRunsAtOnceWithItsResult) {
  EXPECT_EQ(dialog.SendMessage(WM_USER + 0x10, 21), 42);
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"user 16 21"}));
}

TEST_F(MessageLoop, TimersFollowTheVirtualClock) {
  std::uint64_t start = platform::os::now_ms();
  dialog.SetTimer(581, 100);
  dialog.SetTimer(576, 1000);
  // Timer 576, with a 1000 ms period, fires at +1000 and +2000 within these 2050 ms and is then
  // killed. Timer 581, every 100 ms, runs through both RunFor calls, 3050 ms in all, firing at
  // +100 through +3000, which is 30 times.
  headless::RunFor(2050);
  dialog.KillTimer(576);
  headless::RunFor(1000);
  std::vector<std::string> fired;
  for (const auto& line : dialog.log) {
    if (line.starts_with("timer 576")) fired.push_back(line);
  }
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[0], "timer 576 at " + std::to_string(start + 1000));
  EXPECT_EQ(fired[1], "timer 576 at " + std::to_string(start + 2000));
  EXPECT_EQ(std::count_if(dialog.log.begin(), dialog.log.end(),
                          [](const std::string& l) { return l.starts_with("timer 581"); }),
            30);
  EXPECT_EQ(platform::os::now_ms(), start + 3050);
}

TEST_F(MessageLoop, ATimerKilledInItsOwnHandlerFiresOnce) {
  class OneShot : public Logger {
   protected:
    void OnTimer(int id) override {
      Logger::OnTimer(id);
      // Killing the timer inside its own handler means that over 500 ms at a 50 ms period only the
      // first firing is logged.
      KillTimer(id);
    }
  } once;
  ASSERT_TRUE(once.Create(nullptr));
  once.SetTimer(7, 50);
  headless::RunFor(500);
  EXPECT_EQ(once.log.size(), 1u);
}

TEST_F(MessageLoop, CallsFromAnotherThreadRunOnTheGuiThread) {
  LResult result = 0;
  bool done = false;
  std::thread worker([&] {
    dialog.SetWindowText(L"from the worker");
    dialog.ShowWindow(false);
    result = dialog.SendMessage(WM_USER + 3, 5);
    done = true;
    // Quitting from the worker ends RunMessageLoop below; the worker is joined only after that.
    PostQuitMessage(0);
  });
  RunMessageLoop();
  worker.join();
  EXPECT_TRUE(done);
  EXPECT_EQ(result, 10);
  // The handler ran on the test's own thread, not the worker's.
  EXPECT_EQ(dialog.handler_thread, std::this_thread::get_id());
  EXPECT_EQ(dialog.GetWindowText(), L"from the worker");
  EXPECT_FALSE(dialog.IsShown());
}

// Owned pop-ups are top-level windows, which the broadcast reaches itself.
TEST_F(MessageLoop, DisplayChangeReachesEveryChildButNoOwnedPopup) {
  class Page : public Window {
   public:
    int displays = 0;
    // Destroys its window in the destructor, so both locals' windows go away before the fixture's
    // dialog does.
    ~Page() override { DestroyWindow(); }

   protected:
    void OnDisplayChange() override { ++displays; }
  };
  Page page, popup;
  ASSERT_TRUE(page.Create(&dialog, 1, L"", style::WS_CHILD, {0, 0, 10, 10}));
  ASSERT_TRUE(popup.Create(&dialog, 2, L"", style::WS_POPUP, {0, 0, 10, 10}));
  dialog.SendMessage(WM_DISPLAYCHANGE);
  // The dialog's WM_DISPLAYCHANGE reaches the child page once; the owned pop-up counts none.
  EXPECT_EQ(page.displays, 1);
  EXPECT_EQ(popup.displays, 0);
}

}  // namespace

namespace {

// A window that, when it paints, replaces its child controls by new ones.
class Rebuilder : public ui::Window {
 public:
  std::vector<std::unique_ptr<ui::Window>> children;
  void Rebuild() {
    // Clearing frees the old child objects. Three new visible ones, with ids 100 to 102, are then
    // made and each is invalidated, so each waits for its own paint.
    children.clear();
    for (int i = 0; i < 3; ++i) {
      auto child = std::make_unique<ui::Window>();
      child->Create(this, 100 + i, L"child", ui::style::WS_CHILD | ui::style::WS_VISIBLE, {0, 0, 10, 10});
      child->Invalidate();
      children.push_back(std::move(child));
    }
  }

 protected:
  // Every paint rebuilds, so painting the parent frees children that are themselves still queued
  // for paint.
  void OnPaint(ui::Canvas&) override { Rebuild(); }
};

TEST_F(MessageLoop, APaintMayDestroyWindowsWaitingForTheirOwnPaint) {
  Rebuilder parent;
  ASSERT_TRUE(parent.Create(nullptr, 0, L"parent", 0, {0, 0, 100, 100}));
  parent.ShowWindow(true);
  parent.Rebuild();
  ui::PumpMessages();  // the parent's paint frees the children queued after it
  parent.Invalidate();
  ui::PumpMessages();
  // After the second round, only the three newest children remain and none still waits to paint.
  EXPECT_EQ(parent.children.size(), 3u);
  for (const auto& child : parent.children) EXPECT_FALSE(child->NeedsPaint());
}

// A modal dialog closed while a transfer's timer is due with it: the timer
// would show its completion box.
class ClosedWhileBusy : public Dialog {
 public:
  ClosedWhileBusy() : Dialog(ui_test::IDD_ALL_CONTROLS) {}

 protected:
  bool OnInitDialog() override {
    // Both timers have the same 100 ms period and fall due together: timer 1 closes the dialog,
    // while timer 2 would show a message box.
    SetTimer(1, 100);
    SetTimer(2, 100);
    return true;
  }
  void OnTimer(int id) override {
    if (id == 1) SendMessage(WM_CLOSE);
    else MessageBox(L"Reading the touch information is complete.");
  }
};

TEST_F(MessageLoop, AModalLoopDispatchesNothingAfterItsDialogEnds) {
  ClosedWhileBusy busy;
  // WM_CLOSE from timer 1 ends the modal dialog, and DoModal returns IDCANCEL.
  EXPECT_EQ(busy.DoModal(), IDCANCEL);
  // Once the dialog has ended, its loop dispatches nothing more, so timer 2 shows no box.
  EXPECT_TRUE(headless::MessageBoxes().empty()) << "a box came after the dialog had ended";
  EXPECT_FALSE(busy.IsWindow());
}

}  // namespace
