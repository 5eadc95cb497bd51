// The bounded wait of a waitable mutex on the platform clock.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/sync.h"

namespace platform::sync {

// Waits timeout_ms of the platform clock for a mutex; `wait(real_ms)` waits for
// it at most real_ms of real time. On the real clock that is one wait. The
// holder is another thread or process that runs in real time also when this
// process runs on the virtual clock: there the wait is made of steps of four
// real milliseconds each, for ten virtual ones, so that a holder at work lets go
// well within the bound, also on a loaded machine, and one that keeps the mutex
// costs two fifths of it in real time.
WaitResult wait_for_mutex(std::uint32_t timeout_ms, const std::function<WaitResult(std::uint32_t real_ms)>& wait);

}  // namespace platform::sync
