// The platform clock: real monotonic time, or a virtual clock that a sleep
// advances at once (VELMORA_CLOCK=virtual at start, or set_virtual_clock).
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/os.h"

namespace platform::os {
namespace {

bool virtual_from_environment() {
  const char* mode = std::getenv("VELMORA_CLOCK");
  return mode && std::strcmp(mode, "virtual") == 0;
}

std::uint64_t real_ms() {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

std::atomic<bool> virtual_mode{virtual_from_environment()};
// Virtual time starts well above zero so that "time since" arithmetic never wraps.
std::atomic<std::uint64_t> virtual_now{1'000'000};

}  // namespace

std::uint64_t now_ms() { return virtual_mode ? virtual_now.load() : real_ms(); }

void sleep_ms(std::uint32_t ms) {
  if (virtual_mode) {
    virtual_now += ms;
    std::this_thread::yield();  // lets a thread that is being waited for make progress
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

void StopSignal::request() {
  {
    // Under the lock, so that a sleeper between its check and its wait cannot miss it.
    std::lock_guard lock(mutex_);
    requested_ = true;
  }
  wake_.notify_all();
}

void StopSignal::clear() {
  std::lock_guard lock(mutex_);
  requested_ = false;
}

void sleep_ms_unless(std::uint32_t ms, StopSignal& stop) {
  if (ms == 0 || stop.requested()) return;
  if (virtual_mode) {
    sleep_ms(ms);
    return;
  }
  std::unique_lock lock(stop.mutex_);
  stop.wake_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stop.requested_.load(); });
}

void set_virtual_clock(bool on) { virtual_mode = on; }

bool virtual_clock() { return virtual_mode; }

void advance_clock(std::uint64_t ms) {
  if (virtual_mode) virtual_now += ms;
}

}  // namespace platform::os
