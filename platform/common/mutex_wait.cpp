/*
 * Turns a platform-clock time-out into real waits: one wait on the real clock, otherwise short
 * real polls that each move the virtual clock on.
 */
#include "mutex_wait.h"

#include <algorithm>

#include "platform/os.h"

namespace platform::sync {
namespace {

constexpr std::uint32_t kVirtualStepMs = 10;
constexpr std::uint32_t kRealStepMs = 4;

}  // namespace

WaitResult wait_for_mutex(std::uint32_t timeout_ms, const std::function<WaitResult(std::uint32_t real_ms)>& wait) {
  if (!os::virtual_clock()) return wait(timeout_ms);
  const std::uint64_t deadline = os::now_ms() + timeout_ms;
  for (;;) {
    const std::uint64_t now = os::now_ms();
    // Once the deadline has passed, one last zero-length wait still catches a mutex that was freed
    // in the meantime.
    const WaitResult result = wait(now < deadline ? kRealStepMs : 0);
    if (result != WaitResult::TimedOut || now >= deadline) return result;
    os::sleep_ms(static_cast<std::uint32_t>(std::min<std::uint64_t>(kVirtualStepMs, deadline - now)));
  }
}

}  // namespace platform::sync
