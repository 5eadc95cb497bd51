// Runs a job on a worker thread and waits for it at most a given time on the
// platform clock. On the virtual clock only the job's own sleeps move time on,
// so the limit counts the time the job spends waiting, as a real clock would.
#pragma once
#include <cstdint>
#include <functional>

namespace capcheck {

// True when the job ended within limit_ms. Otherwise the worker is left
// running, detached; the caller ends the process without waiting for it.
bool run_with_time_limit(std::function<void()> job, std::uint64_t limit_ms);

}  // namespace capcheck
