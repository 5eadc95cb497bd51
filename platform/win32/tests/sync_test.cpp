#include "platform/sync.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/os.h"

namespace {

namespace sync = platform::sync;

TEST(Win32Sync, ASecondHolderOfTheMutexNameIsTold) {
  bool existed = true;
  auto first = sync::NamedMutex::create("VelmoraTestMutex", existed);
  ASSERT_TRUE(first);
  EXPECT_FALSE(existed);
  auto second = sync::NamedMutex::create("VelmoraTestMutex", existed);
  EXPECT_TRUE(existed);
  second.reset();
  first.reset();
  auto again = sync::NamedMutex::create("VelmoraTestMutex", existed);
  EXPECT_FALSE(existed) << "the name is free once every holder has gone";
}

TEST(Win32Sync, EventsAreManualResetAndSharedByName) {
  EXPECT_FALSE(sync::Event::open("VelmoraTestEvent"));
  auto event = sync::Event::create("VelmoraTestEvent");
  ASSERT_TRUE(event);
  auto other = sync::Event::open("VelmoraTestEvent");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->wait(10), sync::WaitResult::TimedOut);
  event->signal();
  EXPECT_EQ(other->wait(0), sync::WaitResult::Signalled);
  EXPECT_EQ(other->wait(0), sync::WaitResult::Signalled) << "stays signalled until reset";
  other->reset();
  EXPECT_EQ(event->wait(0), sync::WaitResult::TimedOut);

  std::thread signaller([&] { other->signal(); });
  EXPECT_EQ(event->wait(5000), sync::WaitResult::Signalled);
  signaller.join();
}

TEST(Win32Sync, AWaitableMutexIsTakenInTurnByThreads) {
  int counter = 0;
  auto work = [&] {
    auto own = sync::WaitableMutex::open("Global\\VelmoraTestTurns");
    ASSERT_TRUE(own);
    for (int i = 0; i < 200; ++i) {
      ASSERT_TRUE(own->lock());
      const int seen = counter;
      std::this_thread::yield();
      counter = seen + 1;
      own->unlock();
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(counter, 400) << "no increment lost between the holders";
}

TEST(Win32Sync, AVirtualClockWaitPassesTheTimeOutAtOnce) {
  auto event = sync::Event::create("VelmoraTestVirtualEvent");
  ASSERT_TRUE(event);
  platform::os::set_virtual_clock(true);
  const auto before = platform::os::now_ms();
  EXPECT_EQ(event->wait(60'000), sync::WaitResult::TimedOut);
  EXPECT_EQ(platform::os::now_ms() - before, 60'000u);
  platform::os::set_virtual_clock(false);
}

}  // namespace
