// The machine's change notices reach top-level windows through the loop.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sim/displays.h"
#include "sim/hardware.h"
#include "ui/app.h"
#include "ui/headless.h"
#include "ui/messages.h"
#include "ui/styles.h"
#include "ui/window.h"
#include "velmora_test/machine_test.h"

namespace {

using namespace ui;

// Logs the change messages it receives, with their event parameter.
class Listener : public Window {
 public:
  // Holds the log by reference, so all three listeners write into the fixture's one vector in
  // arrival order.
  explicit Listener(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  ~Listener() override { DestroyWindow(); }
  std::function<void()> on_device_change;

  LResult WindowProc(unsigned msg, WParam wparam, LParam lparam) override {
    // Logs before forwarding to Window::WindowProc. on_device_change runs after the log line, so a
    // test can act in the middle of a broadcast.
    if (msg == WM_DEVICECHANGE) log_.push_back(name_ + " device " + std::to_string(wparam));
    if (msg == WM_DISPLAYCHANGE) log_.push_back(name_ + " display");
    if (msg == WM_DEVICECHANGE && on_device_change) on_device_change();
    return Window::WindowProc(msg, wparam, lparam);
  }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

class ChangeNotices : public velmora_test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    headless::Reset();
    Make(main, nullptr, 0);
    // main is top-level; popup is owned by main but is itself top-level; child sits inside main.
    // All three are created visible.
    Make(popup, &main, style::WS_POPUP);
    Make(child, &main, style::WS_CHILD);
    PumpMessages();
  }
  void TearDown() override {
    headless::Reset();
    MachineTest::TearDown();
  }

  static void Make(Listener& w, Window* parent, Style style) {
    ASSERT_TRUE(w.Create(parent, 0, L"", style | style::WS_VISIBLE, {0, 0, 100, 100}));
  }

  std::vector<std::string> log;
  // Declared after log, so the members are constructed after it and their references to it are
  // valid.
  Listener main{log, "main"}, popup{log, "popup"}, child{log, "child"};
};

// The wParam that every device notice in these tests carries, in the string form the log prints.
const std::string kDevnodesChanged = std::to_string(DBT_DEVNODES_CHANGED);

TEST_F(ChangeNotices, EveryTopLevelWindowGetsThemAtTheNextPumpOnce) {
  plug({{"kind", "pct"}});
  EXPECT_TRUE(log.empty()) << "never inside the changing call";
  PumpMessages();
  // Device notices reach top-level windows only: main and popup, not child.
  EXPECT_EQ(log, (std::vector<std::string>{"main device " + kDevnodesChanged, "popup device " + kDevnodesChanged}));

  log.clear();
  sim::displays::rotate("1", 90);
  PumpMessages();
  // The default handler passes a display change on to the children.
  EXPECT_EQ(log, (std::vector<std::string>{"main display", "child display", "popup display"}));
  log.clear();
  // A second pump delivers nothing, since each notice arrives once.
  PumpMessages();
  EXPECT_TRUE(log.empty());
}

TEST_F(ChangeNotices, AWindowDestroyedOnTheWayGetsNothing) {
  // main's handler destroys popup before popup's turn comes, so popup logs nothing.
  main.on_device_change = [this] { popup.DestroyWindow(); };
  sim::hardware::unplug("pct1");
  PumpMessages();
  EXPECT_EQ(log, std::vector<std::string>{"main device " + kDevnodesChanged});

  // With main destroyed as well, no window of the fixture logs the next notice.
  main.DestroyWindow();
  log.clear();
  sim::hardware::unplug("pct2");
  PumpMessages();
  EXPECT_TRUE(log.empty());
}

TEST_F(ChangeNotices, AChangeOnAnotherThreadWakesAWaitingLoop) {
  std::thread changer([] { sim::hardware::plug({{"kind", "resistive"}}); });
  // The plug happens on another thread; the loop waiting in RunUntil returns once main has logged
  // the notice.
  RunUntil([this] { return !log.empty(); });
  changer.join();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "main device " + kDevnodesChanged);
}

}  // namespace
