/*
 * Tests the platform OS layer against the simulated machine: version and language from the
 * profile, ANSI conversion by the profile's code page, and the virtual clock. On that clock,
 * sleeps advance time at once instead of waiting. Tests call reinit with a new profile where they
 * need other OS settings.
 */
#include "platform/os.h"

#include <gtest/gtest.h>

#include <thread>

#include "sim/faults.h"
#include "velmora_test/machine_test.h"

namespace os = platform::os;

namespace {

using OsTest = velmora_test::MachineTest;

TEST_F(OsTest, VersionComesFromTheProfileAndTheExtendedQueryCanFail) {
  auto profile = velmora_test::builtin_profile("empty");
  profile["os"] = {{"major", 6}, {"minor", 1}, {"product_type", 3}, {"language", "0x0407"}, {"code_page", 1252}};
  reinit(profile);
  EXPECT_EQ(os::version_extended()->major, 6u);
  EXPECT_EQ(os::version_extended()->product_type, os::ProductType::Server);
  EXPECT_EQ(os::system_default_language(), 0x0407);

  // With the extended query made to fail, the basic one still answers from the same profile.
  sim::faults::set_extended_version_fails(true);
  EXPECT_FALSE(os::version_extended());
  ASSERT_TRUE(os::version_basic());
  EXPECT_EQ(os::version_basic()->minor, 1u);
}

TEST_F(OsTest, AnsiConversionFollowsTheCodePage) {
  const std::wstring text = L"\u20ACuro \u00E9t\u00E9 \u4E2D";
  // In the default code page the euro and é map to single bytes, and the character with no mapping
  // becomes '?'. With 65001, every character round-trips as UTF-8.
  EXPECT_EQ(os::to_ansi(text), "\x80uro \xE9t\xE9 ?");
  EXPECT_EQ(os::from_ansi("\x80uro \xE9t\xE9"), L"\u20ACuro \u00E9t\u00E9");

  auto profile = velmora_test::builtin_profile("empty");
  profile["os"] = {{"code_page", 65001}};
  reinit(profile);
  EXPECT_EQ(os::to_ansi(text), "\xE2\x82\xACuro \xC3\xA9t\xC3\xA9 \xE4\xB8\xAD");
  EXPECT_EQ(os::from_ansi(os::to_ansi(text)), text);
  EXPECT_EQ(os::from_utf8("a\xFF" "b"), L"a\uFFFDb") << "an invalid byte becomes the replacement character";
}

TEST_F(OsTest, VirtualSleepAdvancesTheClockAtOnceFromEveryThread) {
  ASSERT_TRUE(os::virtual_clock());
  const auto start = os::now_ms();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 12; ++i) os::sleep_ms(300);
    });
  for (auto& t : threads) t.join();
  // 4 threads × 12 sleeps × 300 ms = 14400 ms. Each sleep adds its whole length to one shared
  // clock, so the clock shows the sum, not the longest thread's time.
  EXPECT_EQ(os::now_ms() - start, 4u * 12u * 300u);
  os::advance_clock(5);
  EXPECT_EQ(os::now_ms() - start, 4u * 12u * 300u + 5u);
}

// A sleep that a stop request cuts short: on the virtual clock it passes whole
// or not at all; on the real one the request from another thread ends it.
TEST_F(OsTest, ASleepUnlessStoppedEndsWhenTheStopIsRequested) {
  os::StopSignal stop;
  auto start = os::now_ms();
  // With no stop requested, the sleep passes whole at once.
  os::sleep_ms_unless(2000, stop);
  EXPECT_EQ(os::now_ms() - start, 2000u);
  stop.request();
  start = os::now_ms();
  os::sleep_ms_unless(2000, stop);
  EXPECT_EQ(os::now_ms(), start);

  // On the real clock, only the stop from the other thread can end a 600 s sleep early. The
  // virtual clock is switched back on right after, so the rest of the run uses it.
  os::set_virtual_clock(false);
  stop.clear();
  start = os::now_ms();
  std::thread stopper([&] { stop.request(); });
  os::sleep_ms_unless(600'000, stop);
  const auto slept = os::now_ms() - start;
  stopper.join();
  os::set_virtual_clock(true);
  EXPECT_LT(slept, 600'000u) << "the request ended the sleep";
}

}  // namespace
