// The bounded wait for capcheck's worker, on the virtual clock.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include <platform/os.h>

#include "time_limit.h"

namespace {

constexpr std::uint64_t kLimitMs = 120'000;

// A job that waits in one-second steps on the platform clock until it has
// waited the given time or is told to stop.
std::function<void()> job_waiting(std::uint64_t seconds, std::shared_ptr<std::atomic<bool>> stop) {
  return [seconds, stop] {
    for (std::uint64_t i = 0; i < seconds && !*stop; ++i) platform::os::sleep_ms(1000);
  };
}

TEST(TimeLimit, WaitsForAJobThatEndsInTime) {
  platform::os::set_virtual_clock(true);
  auto stop = std::make_shared<std::atomic<bool>>(false);
  const auto start = platform::os::now_ms();
  EXPECT_TRUE(capcheck::run_with_time_limit(job_waiting(61, stop), kLimitMs));
  EXPECT_EQ(platform::os::now_ms() - start, 61'000u);
}

TEST(TimeLimit, GivesUpAfterTheLimitOnThePlatformClock) {
  platform::os::set_virtual_clock(true);
  auto stop = std::make_shared<std::atomic<bool>>(false);
  const auto start = platform::os::now_ms();
  EXPECT_FALSE(capcheck::run_with_time_limit(job_waiting(UINT64_MAX, stop), kLimitMs));
  EXPECT_GE(platform::os::now_ms() - start, kLimitMs);
  *stop = true;  // the detached worker ends
}

}  // namespace
