/*
 * Tests named mutexes, events and waitable mutexes across forked child processes and threads. A
 * named object lives while any handle to it is open, and waits with a timeout run on the
 * platform's virtual clock (os::now_ms). in_child forks, runs a body in the child and reports its
 * exit code. The counting test keeps a file counter correct only when every read-modify-write turn
 * runs alone.
 */
#include "platform/sync.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "platform/os.h"
#include "velmora_test/machine_test.h"

using platform::sync::Event;
using platform::sync::NamedMutex;
using platform::sync::WaitableMutex;
using platform::sync::WaitResult;

namespace {

class SyncTest : public velmora_test::MachineTest {
 protected:
  // Runs `body` in a forked child process and returns its exit code.
  static int in_child(const std::function<int()>& body) {
    // The child gets a copy of the parent's state, including the handles already open.
    const pid_t pid = ::fork();
    // _exit skips atexit handlers and gtest teardown in the child, and the body's return value
    // becomes the exit code.
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Returns -1 when the child did not exit normally, for example when a signal killed it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

// These are distinct non-zero codes, so 0 can only mean that create failed.
constexpr int kExisted = 1;
constexpr int kCreated = 2;

int create_mutex_in_child() {
  bool existed = false;
  auto mutex = NamedMutex::create("Velmora_exe", existed);
  if (!mutex) return 0;
  return existed ? kExisted : kCreated;
}

TEST_F(SyncTest, MutexExistsAcrossProcessesWhileAHandleLives) {
  EXPECT_EQ(in_child(create_mutex_in_child), kCreated);  // the child's handle died with it

  // existed starts as true so the check below shows that create cleared it.
  bool existed = true;
  auto first = NamedMutex::create("Velmora_exe", existed);
  ASSERT_TRUE(first);
  EXPECT_FALSE(existed);
  EXPECT_EQ(in_child(create_mutex_in_child), kExisted);

  // A second handle keeps the object alive after the first one closes.
  auto second = NamedMutex::create("Velmora_exe", existed);
  ASSERT_TRUE(second);
  EXPECT_TRUE(existed);
  // Handles are dropped one at a time: the name survives while the second one lives and is new
  // again after both are gone.
  first.reset();
  EXPECT_EQ(in_child(create_mutex_in_child), kExisted);
  second.reset();
  EXPECT_EQ(in_child(create_mutex_in_child), kCreated);
}

TEST_F(SyncTest, NamesAreSeparateAndMayHoldAnyCharacter) {
  bool existed = true;
  auto a = NamedMutex::create("Global\\One/Two", existed);
  ASSERT_TRUE(a);
  EXPECT_FALSE(existed);
  // Both names report a new object, so '/' and '_' do not map to the same name.
  auto b = NamedMutex::create("Global\\One_Two", existed);
  ASSERT_TRUE(b);
  EXPECT_FALSE(existed);
}

TEST_F(SyncTest, UnsignalledWaitTimesOutOnTheVirtualClock) {
  auto event = Event::create("VelmoraScanDevice");
  ASSERT_TRUE(event);
  const auto before = platform::os::now_ms();
  EXPECT_EQ(event->wait(10000), WaitResult::TimedOut);
  // The exact equality shows that a wait that times out advances the virtual clock by its full
  // bound.
  EXPECT_EQ(platform::os::now_ms() - before, 10000u);
}

TEST_F(SyncTest, ManualResetEventStaysSignalledUntilReset) {
  // Passing true starts the event signalled, and two successful waits show that a wait does not
  // clear it.
  auto event = Event::create("VelmoraScanDevice", true);
  ASSERT_TRUE(event);
  const auto before = platform::os::now_ms();
  EXPECT_EQ(event->wait(1000), WaitResult::Signalled);
  EXPECT_EQ(event->wait(1000), WaitResult::Signalled);
  // Waits that are satisfied take no virtual time.
  EXPECT_EQ(platform::os::now_ms(), before);
  event->reset();
  EXPECT_EQ(event->wait(1000), WaitResult::TimedOut);
}

TEST_F(SyncTest, EventSignalledFromAnotherProcess) {
  auto event = Event::create("VelmoraScanDevice");
  ASSERT_TRUE(event);
  EXPECT_EQ(in_child([] {
              auto opened = Event::open("VelmoraScanDevice");
              if (!opened) return 1;
              // The signal comes from the child, which reaches the object only through its name.
              opened->signal();
              return 0;
            }),
            0);
  EXPECT_EQ(event->wait(1000), WaitResult::Signalled);
}

TEST_F(SyncTest, EventExistsOnlyWhileAHandleLives) {
  // Before any handle exists, open finds nothing.
  EXPECT_FALSE(Event::open("VelmoraScanDevice"));
  {
    auto event = Event::create("VelmoraScanDevice", true);
    ASSERT_TRUE(event);
    auto opened = Event::open("VelmoraScanDevice");
    ASSERT_TRUE(opened);
    // A wait of 0 only checks the state and does not block.
    EXPECT_EQ(opened->wait(0), WaitResult::Signalled);
    // Creating an existing event joins it and leaves its state alone.
    auto joined = Event::create("VelmoraScanDevice", false);
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->wait(0), WaitResult::Signalled);
  }
  // All three handles closed at the end of the block, so the name is gone.
  EXPECT_FALSE(Event::open("VelmoraScanDevice"));
  // A new event after the old one is gone starts from its own initial state.
  auto fresh = Event::create("VelmoraScanDevice", false);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->wait(0), WaitResult::TimedOut);
}

}  // namespace

namespace {

// Read, yield, write back one more: loses counts unless every turn is exclusive.
void count_in_turns(WaitableMutex& mutex, const std::filesystem::path& file, int turns) {
  for (int i = 0; i < turns; ++i) {
    // An ASSERT here returns from count_in_turns; each lock waits at most 5000 ms.
    ASSERT_EQ(mutex.lock(5000), WaitResult::Signalled);
    int value = 0;
    // On the first turn the file does not exist yet, so value stays 0.
    std::ifstream(file) >> value;
    // Yielding widens the gap between read and write, so a turn that was not exclusive would lose
    // counts.
    std::this_thread::yield();
    // The stream is a temporary and is flushed and closed at the end of this statement, before
    // unlock.
    std::ofstream(file, std::ios::trunc) << value + 1;
    mutex.unlock();
  }
}

TEST_F(SyncTest, WaitableMutexGivesOneTurnAtATimeToProcessesAndThreads) {
  const auto counter = machine_dir() / "counter";
  constexpr int kTurns = 300;
  // The child is forked before any thread starts and counts through its own handle.
  const pid_t child = ::fork();
  if (child == 0) {
    auto own = WaitableMutex::open("Global\\VelmoraParameterSets");
    if (own) count_in_turns(*own, counter, kTurns);
    ::_exit(own && !::testing::Test::HasFailure() ? 0 : 1);
  }
  // Two threads share "shared" and a third uses "own", which covers a shared handle and a separate
  // handle in one process.
  auto shared = WaitableMutex::open("Global\\VelmoraParameterSets");
  auto own = WaitableMutex::open("Global\\VelmoraParameterSets");
  ASSERT_TRUE(shared && own);
  std::vector<std::thread> threads;
  threads.emplace_back([&] { count_in_turns(*shared, counter, kTurns); });
  threads.emplace_back([&] { count_in_turns(*shared, counter, kTurns); });
  threads.emplace_back([&] { count_in_turns(*own, counter, kTurns); });
  for (auto& t : threads) t.join();
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  int total = 0;
  std::ifstream(counter) >> total;
  // The child plus three threads each add 300, so 1200.
  EXPECT_EQ(total, 4 * kTurns);
}

TEST_F(SyncTest, WaitableMutexOfAProcessThatEndedIsFree) {
  EXPECT_EQ(in_child([] {
              auto mutex = WaitableMutex::open("Settings");
              return mutex && mutex->lock(0) == WaitResult::Signalled ? 0 : 1;  // ends holding it
            }),
            0);
  auto mutex = WaitableMutex::open("Settings");
  ASSERT_TRUE(mutex);
  // A lock with a 0 timeout succeeds, so the mutex was freed when its holder's process ended.
  EXPECT_EQ(mutex->lock(0), WaitResult::Signalled);
  mutex->unlock();
}

TEST_F(SyncTest, WaitableMutexKeptByAnotherProcessTimesOutAfterItsBound) {
  // The child writes to "taken" once it has tried to lock, and it waits on "release" before
  // unlocking.
  int taken[2], release[2];
  ASSERT_EQ(::pipe(taken), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    auto mutex = WaitableMutex::open("Global\\VelmoraParameterSets");
    const bool held = mutex && mutex->lock(0) == WaitResult::Signalled;
    char byte = held ? 1 : 0;
    (void)!::write(taken[1], &byte, 1);
    (void)!::read(release[0], &byte, 1);  // until the test lets go
    if (held) mutex->unlock();
    ::_exit(0);
  }
  char byte = 0;
  // This blocks until the holder has reported, so the timed lock below runs while the mutex is
  // held.
  ASSERT_EQ(::read(taken[0], &byte, 1), 1);
  ASSERT_EQ(byte, 1) << "the holder took the mutex";

  auto mutex = WaitableMutex::open("Global\\VelmoraParameterSets");
  ASSERT_TRUE(mutex);
  const auto before = platform::os::now_ms();
  EXPECT_EQ(mutex->lock(5000), WaitResult::TimedOut);
  const auto waited = platform::os::now_ms() - before;
  EXPECT_GE(waited, 5000u);
  // The wait lasts at least the bound and stays under 5100 ms of virtual time.
  EXPECT_LT(waited, 5100u) << "the bound is kept on the platform clock";

  (void)!::write(release[1], &byte, 1);
  ::waitpid(holder, nullptr, 0);
  // The holder has unlocked and been reaped, so the same handle now gets the lock.
  EXPECT_EQ(mutex->lock(5000), WaitResult::Signalled) << "free once the holder lets go";
  mutex->unlock();
  for (int fd : {taken[0], taken[1], release[0], release[1]}) ::close(fd);
}

}  // namespace
