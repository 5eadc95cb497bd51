// Change notices on the Qt backend: the loop sleeps in Qt's own event wait and
// another process's change wakes it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "ui/app.h"
#include "ui/messages.h"
#include "velmora_test/qt_offscreen.h"
#include "ui/window.h"
#include "velmora_test/machine_test.h"

namespace {

using namespace ui;

// Records only device-change and display-change messages, in the order they arrive, and passes
// every message on to Window::WindowProc.
class ChangeLog : public Window {
 public:
  // Destroying in the destructor tears the window down even when an ASSERT leaves the test early.
  ~ChangeLog() override { DestroyWindow(); }
  std::vector<unsigned> messages;

  LResult WindowProc(unsigned msg, WParam wparam, LParam lparam) override {
    if (msg == WM_DEVICECHANGE || msg == WM_DISPLAYCHANGE) messages.push_back(msg);
    return Window::WindowProc(msg, wparam, lparam);
  }
};

class QtNotices : public velmora_test::MachineTest {
 protected:
  static void SetUpTestSuite() {
    velmora_test::InstallQt();
  }
};

TEST_F(QtNotices, AnotherProcessesChangeWakesTheWaitingLoop) {
  ChangeLog window;
  ASSERT_TRUE(window.Create(nullptr, 0, L"notices", style::WS_VISIBLE, {0, 0, 200, 100}));
  PumpMessages();
  const struct {
    std::vector<std::string> args;
    unsigned message;
  } cases[] = {{{"plug", "pct"}, WM_DEVICECHANGE}, {{"display", "rotate", "1", "90"}, WM_DISPLAYCHANGE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    window.messages.clear();
    std::mutex mutex;
    std::condition_variable done_cv;
    bool done = false;
    // Atomic because the changer thread writes it while the RunUntil predicate on the main thread
    // reads it.
    std::atomic<bool> gave_up = false;
    // Should the wake never come, the loop is woken by hand after a while and the test fails.
    std::thread changer([&] {
      // Starts the simulator with the case's arguments, for example "plug pct", and requires it to
      // exit with 0.
      const auto r = velmora_test::run_program("velmora-sim", c.args);
      EXPECT_EQ(r.exit_code, 0) << r.err;
      std::unique_lock lock(mutex);
      // wait_for returns false only after 20 s without done. In that case gave_up is set and
      // WM_USER is posted to wake the loop.
      if (!done_cv.wait_for(lock, std::chrono::seconds(20), [&] { return done; })) {
        gave_up = true;
        window.PostMessage(WM_USER);
      }
    });
    // Returns once the expected message is recorded or the fallback wake has come.
    RunUntil([&] { return !window.messages.empty() || gave_up; });
    {
      // done is set under the mutex and then notified so the changer stops waiting. The join must
      // come before the next case, because the lambda captures this iteration's locals by
      // reference.
      std::lock_guard lock(mutex);
      done = true;
    }
    done_cv.notify_all();
    changer.join();
    EXPECT_FALSE(gave_up) << "the loop slept through the notice";
    // Exactly one notice is expected, and it must be of the case's kind.
    EXPECT_EQ(window.messages, std::vector<unsigned>{c.message});
  }
}

}  // namespace
