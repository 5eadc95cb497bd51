/*
 * Tests the named synchronisation objects against the Windows kernel. A named mutex reports
 * whether its name already existed, and events are manual-reset and shared by name. A waitable
 * mutex makes two threads take turns, and a turn kept by win32_turn_holder.exe in another process
 * times out and can be taken once that process abandons it. The tests also check the security
 * descriptor that lets everyone take a turn object but no one change it. Tests that switch on the
 * virtual clock switch it off again before they end, so later waits run in real time.
 */
#include "platform/sync.h"

#include <windows.h>
#include <aclapi.h>

#include <gtest/gtest.h>

#include <thread>

#include "platform/os.h"
#include "platform/process.h"
#include "under_wine.h"

namespace {

namespace sync = platform::sync;

// existed starts true so the first create must clear it to pass.
TEST(Win32Sync, ASecondHolderOfTheMutexNameIsTold) {
  bool existed = true;
  auto first = sync::NamedMutex::create("VelmoraTestMutex", existed);
  ASSERT_TRUE(first);
  EXPECT_FALSE(existed);
  auto second = sync::NamedMutex::create("VelmoraTestMutex", existed);
  EXPECT_TRUE(existed);
  // Both handles are dropped; the name is freed only when its last handle closes.
  second.reset();
  first.reset();
  auto again = sync::NamedMutex::create("VelmoraTestMutex", existed);
  EXPECT_FALSE(existed) << "the name is free once every holder has gone";
}

TEST(Win32Sync, EventsAreManualResetAndSharedByName) {
  // Opening before any create must fail, because no object of that name exists yet.
  EXPECT_FALSE(sync::Event::open("VelmoraTestEvent"));
  auto event = sync::Event::create("VelmoraTestEvent");
  ASSERT_TRUE(event);
  auto other = sync::Event::open("VelmoraTestEvent");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->wait(10), sync::WaitResult::TimedOut);
  event->signal();
  EXPECT_EQ(other->wait(0), sync::WaitResult::Signalled);
  // A second zero wait still succeeding shows manual reset, since an auto-reset event would have
  // cleared on the first wait.
  EXPECT_EQ(other->wait(0), sync::WaitResult::Signalled) << "stays signalled until reset";
  other->reset();
  // A reset through one handle is seen through the other, so both handles name one object.
  EXPECT_EQ(event->wait(0), sync::WaitResult::TimedOut);

  // The signal comes from another thread while this one blocks for up to 5 s.
  std::thread signaller([&] { other->signal(); });
  EXPECT_EQ(event->wait(5000), sync::WaitResult::Signalled);
  signaller.join();
}

TEST(Win32Sync, AWaitableMutexIsTakenInTurnByThreads) {
  int counter = 0;
  auto work = [&] {
    // Each thread opens its own handle to the same Global name.
    auto own = sync::WaitableMutex::open("Global\\VelmoraTestTurns");
    ASSERT_TRUE(own);
    for (int i = 0; i < 200; ++i) {
      ASSERT_EQ(own->lock(5000), sync::WaitResult::Signalled);
      // Read, yield, then write splits the increment, so that without the lock the other thread
      // could slip in and an increment would be lost.
      const int seen = counter;
      std::this_thread::yield();
      counter = seen + 1;
      own->unlock();
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  // Two threads of 200 increments each give 400.
  EXPECT_EQ(counter, 400) << "no increment lost between the holders";
}

// A turn that another program keeps: the wait ends at its bound on the
// platform clock; the holder's end without releasing abandons it, and the next
// taker has it.
TEST(Win32Sync, ATurnKeptByAnotherProgramTimesOutAndIsTakenOnceItIsAbandoned) {
  auto turn = sync::WaitableMutex::open("Global\\VelmoraTestTurnKept");
  ASSERT_TRUE(turn);
  auto held = sync::Event::create("VelmoraTestTurnHeld");
  auto release = sync::Event::create("VelmoraTestTurnRelease");
  ASSERT_TRUE(held && release);
  // The path is quoted so a directory with spaces stays one argument; the holder gets the mutex
  // and both event names.
  const auto holder = platform::process::start(
      "\"" + platform::process::own_directory() +
          "win32_turn_holder.exe\" Global\\VelmoraTestTurnKept VelmoraTestTurnHeld VelmoraTestTurnRelease",
      {platform::process::Show::Hidden, true, {}});
  ASSERT_TRUE(holder.valid());
  // If the holder fails, its exit code (100 to 104) tells which step failed, or -1 when no code is
  // available yet.
  ASSERT_EQ(held->wait(30'000), sync::WaitResult::Signalled)
      << "the holder opened the turn with SYNCHRONIZE | MUTEX_MODIFY_STATE and took it (exit code "
      << platform::process::wait(holder, 0).value_or(-1) << ")";

  // With the virtual clock on, a wait ends at once and now_ms advances by its timeout, so the 5000
  // ms lock takes no real time.
  platform::os::set_virtual_clock(true);
  const auto before = platform::os::now_ms();
  EXPECT_EQ(turn->lock(5000), sync::WaitResult::TimedOut);
  const auto waited = platform::os::now_ms() - before;
  platform::os::set_virtual_clock(false);
  // The measured wait must fall in the range 5000 to 5099 ms.
  EXPECT_GE(waited, 5000u);
  EXPECT_LT(waited, 5100u);

  // The holder then ends without releasing the turn, which leaves the mutex abandoned.
  release->signal();
  // Exit code 0 means the holder saw the release signal within 30 s.
  EXPECT_EQ(platform::process::wait(holder, 30'000), 0);
  // lock must report Signalled even though the previous owner abandoned the turn.
  EXPECT_EQ(turn->lock(5000), sync::WaitResult::Signalled) << "an abandoned turn is taken";
  turn->unlock();
}

// Every user of the machine may wait on a turn object and release it; no one,
// its creator included, may change its descriptor or take ownership of it.
TEST(Win32Sync, TurnObjectsLetEveryoneTakeThemAndNoOneChangeThem) {
  auto turn = sync::WaitableMutex::open("Global\\VelmoraTestTurnSecurity");
  ASSERT_TRUE(turn);
  // Only READ_CONTROL is asked for, the right needed to read the descriptor.
  HANDLE reader = OpenMutexW(READ_CONTROL, FALSE, L"Global\\VelmoraTestTurnSecurity");
  ASSERT_TRUE(reader) << "everyone may read the descriptor";
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  // GetSecurityInfo allocates the descriptor, and dacl points into it; it is freed with LocalFree
  // below.
  const DWORD read = GetSecurityInfo(reader, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                                     nullptr, &descriptor);
  CloseHandle(reader);
  if (read != ERROR_SUCCESS && win32_test::under_wine())
    GTEST_SKIP() << "Wine does not model reading a mutex's security descriptor (error " << read << ")";
  ASSERT_EQ(read, static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_TRUE(dacl);

  // This builds the well-known Everyone SID, against which each entry is compared.
  SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
  PSID everyone = nullptr;
  ASSERT_TRUE(AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone));
  bool everyone_may_take = false;
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    ACE_HEADER* header = nullptr;
    ASSERT_TRUE(GetAce(dacl, i, reinterpret_cast<void**>(&header)));
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    const auto* ace = reinterpret_cast<const ACCESS_ALLOWED_ACE*>(header);
    // No allow entry may grant any right that changes, deletes or takes over the object.
    EXPECT_EQ(ace->Mask & (WRITE_DAC | WRITE_OWNER | DELETE | GENERIC_ALL | GENERIC_WRITE), 0u) << "entry " << i;
    const auto taking = static_cast<ACCESS_MASK>(SYNCHRONIZE | MUTEX_MODIFY_STATE);
    // Both taking rights must appear in a single entry for Everyone.
    if (EqualSid(const_cast<DWORD*>(&ace->SidStart), everyone) && (ace->Mask & taking) == taking)
      everyone_may_take = true;
  }
  FreeSid(everyone);
  LocalFree(descriptor);
  EXPECT_TRUE(everyone_may_take);

  // Each change right is tried alone; the open must fail with ERROR_ACCESS_DENIED even in the
  // process that opened the object.
  for (const DWORD right : {static_cast<DWORD>(WRITE_DAC), static_cast<DWORD>(WRITE_OWNER)}) {
    HANDLE changer = OpenMutexW(right, FALSE, L"Global\\VelmoraTestTurnSecurity");
    // The error is read at once, before CloseHandle can overwrite it.
    const bool refused = !changer && GetLastError() == ERROR_ACCESS_DENIED;
    if (changer) CloseHandle(changer);
    if (!refused && win32_test::under_wine())
      GTEST_SKIP() << "Wine does not model the OWNER RIGHTS entry that withholds an owner's rights to its descriptor";
    EXPECT_TRUE(refused) << "right " << std::hex << right;
  }
}

TEST(Win32Sync, AVirtualClockWaitPassesTheTimeOutAtOnce) {
  auto event = sync::Event::create("VelmoraTestVirtualEvent");
  ASSERT_TRUE(event);
  platform::os::set_virtual_clock(true);
  const auto before = platform::os::now_ms();
  EXPECT_EQ(event->wait(60'000), sync::WaitResult::TimedOut);
  // The clock must advance by exactly the 60 s timeout.
  EXPECT_EQ(platform::os::now_ms() - before, 60'000u);
  platform::os::set_virtual_clock(false);
}

}  // namespace
