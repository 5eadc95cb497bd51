// Change notices: which changes raise them, from this process and from others.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/devices.h"
#include "platform/hid.h"
#include "platform/notices.h"
#include "sim/control_models.h"
#include "sim/displays.h"
#include "sim/hardware.h"
#include "sim/machine.h"
#include "sim/store.h"
#include "velmora_test/machine_test.h"

namespace {

using platform::notices::Changes;
using velmora_test::run_program;

// Counts listener wakes under a mutex, so the test thread can read the count or wait on the
// condition variable for it to rise.
class NoticesTest : public velmora_test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    // The callback can run on the listener's thread, hence the lock before counting and the notify
    // after it.
    platform::notices::listen([this] {
      std::lock_guard lock(mutex_);
      ++wakes_;
      woken_.notify_all();
    });
    // Drops anything pending from setup, so each test starts with no changes.
    platform::notices::take();
  }

  int Wakes() {
    std::lock_guard lock(mutex_);
    return wakes_;
  }

  // Another process's notice wakes the listener by itself; a failure here
  // means it never would.
  bool WokenWithin(std::chrono::seconds limit, int wakes_before) {
    std::unique_lock lock(mutex_);
    return woken_.wait_for(lock, limit, [&] { return wakes_ > wakes_before; });
  }

  std::filesystem::path NoticesFolder() const { return machine_dir() / "notices"; }

  std::string FirstPctInstance() const {
    // The pct1 node with a negative collection, as opposed to one of its collections. Gives empty
    // if there is none, which the test asserts against.
    for (const auto& node : sim::hardware::tree()->nodes)
      if (node.device_id == "pct1" && node.collection < 0) return node.instance_id;
    return {};
  }

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
  int wakes_ = 0;
};

TEST_F(NoticesTest, ChangesOfThisProcessArriveAtOnceAndOnlyWhatChangedTheMachine) {
  const std::string pct = FirstPctInstance();
  ASSERT_FALSE(pct.empty());
  struct Case {
    const char* what;
    std::function<void()> change;
    bool devices, displays;
  } cases[] = {
      {"disable", [&] { platform::devices::change_state(pct, platform::devices::StateChange::Disable,
                                                        platform::devices::Scope::Global); }, true, false},
      {"restart", [&] { platform::devices::change_state(pct, platform::devices::StateChange::PropertyChange,
                                                        platform::devices::Scope::Global); }, true, false},
      {"plug", [] { sim::hardware::plug({{"kind", "pct"}}); }, true, false},
      {"unplug", [] { sim::hardware::unplug("pct1"); }, true, false},
      {"unplug of an unplugged controller", [] { sim::hardware::unplug("pct1"); }, false, false},
      {"driver removed", [] { sim::control::set_driver_installed("capfilt", false); }, true, false},
      {"driver installed", [] { sim::control::set_driver_installed("capfilt", true); }, true, false},
      {"driver installed again", [] { sim::control::set_driver_installed("capfilt", true); }, false, false},
      {"fault set", [] { std::string reason; sim::hardware::set_fault("pct2", "fail-next=2", reason); }, false, false},
      {"display rotated", [] { sim::displays::rotate("2", 90); }, false, true},
      {"layout", [] { sim::displays::set_layout({{0, 0, 800, 600}}); }, false, true},
      {"vendor library answers", [] { sim::displays::set_vendor("vendor_a", {{"present", true}}); }, false, false},
      {"plug and rotate in one transaction",
       [] {
         // Both changes commit in one transaction, and one take reports both flags.
         sim::Transaction tx;
         sim::hardware::plug({{"kind", "resistive"}});
         sim::displays::rotate("1", 180);
         tx.commit();
       },
       true, true},
      {"rolled back",
       [] {
         // tx is destroyed without commit, so the plug is undone and no notice comes.
         sim::Transaction tx;
         sim::hardware::plug({{"kind", "pct"}});
       },
       false, false},
  };
  // Each case makes one change and checks the flags take returns. A change that leaves the machine
  // as it was (unplugging an unplugged controller, installing an installed driver) raises nothing,
  // and neither do a fault or a vendor answer. Wakes rise only when some flag is set, and a second
  // take is empty.
  for (const auto& c : cases) {
    const int wakes = Wakes();
    c.change();
    const Changes got = platform::notices::take();
    EXPECT_EQ(got.devices, c.devices) << c.what;
    EXPECT_EQ(got.displays, c.displays) << c.what;
    EXPECT_EQ(Wakes() > wakes, c.devices || c.displays) << c.what;
    EXPECT_FALSE(platform::notices::take().any()) << c.what << ": taken once";
  }
}

TEST_F(NoticesTest, ExchangesWithAControllerRaiseNone) {
  const auto interfaces = platform::hid::list_interfaces().value();
  ASSERT_FALSE(interfaces.empty());
  auto device = platform::hid::open(interfaces.front().path);
  std::vector<std::uint8_t> report(32, 0);
  report[0] = 0xF2;
  // Feature exchanges with a controller do not change the machine, so no flag is set.
  for (int i = 0; i < 3; ++i) platform::hid::get_feature(device, report);
  EXPECT_FALSE(platform::notices::take().any());
}

TEST_F(NoticesTest, AnotherProcessesChangesArriveByTheNextTakeAndWakeTheListener) {
  // Taken at once, or once the listener's thread has woken it.
  const struct {
    std::vector<std::string> args;
    bool devices, displays, wait_for_wake;
  } cases[] = {
      {{"plug", "pct"}, true, false, false},
      {{"unplug", "pct1"}, true, false, true},
      {{"display", "rotate", "2", "270"}, false, true, false},
      {{"display", "layout", "1024x768+0+0", "1024x768+1024+0"}, false, true, true},
  };
  for (const auto& c : cases) {
    const int wakes = Wakes();
    const auto r = run_program("velmora-sim", c.args);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    if (c.wait_for_wake) {
      // Ten seconds bounds the wait, so a wake that never comes fails the test instead of hanging
      // it.
      EXPECT_TRUE(WokenWithin(std::chrono::seconds(10), wakes)) << c.args[0];
    }
    const Changes got = platform::notices::take();
    EXPECT_EQ(got.devices, c.devices) << c.args[0];
    EXPECT_EQ(got.displays, c.displays) << c.args[0];
  }
}

TEST_F(NoticesTest, AFifoWithoutReaderIsRemovedAndAMovedMachineDropsWhatCameBefore) {
  // A fifo named for a process that does not read it. The next change sent to the folder removes
  // it.
  const auto stale = NoticesFolder() / "4194304999.fifo";
  ASSERT_EQ(::mkfifo(stale.c_str(), 0600), 0);
  sim::hardware::unplug("pct1");
  EXPECT_FALSE(std::filesystem::exists(stale));

  sim::hardware::unplug("pct2");
  reinit(velmora_test::builtin_profile("empty"));  // same folder: still listening
  EXPECT_TRUE(platform::notices::take().devices);

  sim::displays::rotate("1", 90);
  // Moving to another machine folder and listening there drops the rotation made on the old
  // machine. This process's fifo in the old folder is also gone.
  const auto other = machine_dir().string() + "-other";
  ::setenv("VELMORA_MACHINE", other.c_str(), 1);
  sim::init_machine(velmora_test::builtin_profile("empty"), true);
  platform::notices::listen([] {});
  EXPECT_FALSE(platform::notices::take().any()) << "news of the old machine";
  EXPECT_FALSE(std::filesystem::exists(NoticesFolder() / (std::to_string(::getpid()) + ".fifo")));
  // Closes the other machine's store and points the environment back, so later steps use the
  // test's own machine again.
  sim::close_store();
  std::filesystem::remove_all(other);
  ::setenv("VELMORA_MACHINE", machine_dir().c_str(), 1);
}

}  // namespace
