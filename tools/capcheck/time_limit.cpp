#include "time_limit.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <platform/os.h>

namespace capcheck {
namespace {

struct Completion {
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
};

// How often the waiting thread looks at the platform clock; the job's end
// wakes it at once.
constexpr std::chrono::milliseconds kClockPoll{10};

}  // namespace

bool run_with_time_limit(std::function<void()> job, std::uint64_t limit_ms) {
  // Shared with the worker, which may outlive this call.
  auto completion = std::make_shared<Completion>();
  std::thread worker([completion, job = std::move(job)] {
    job();
    std::lock_guard lock(completion->mutex);
    completion->done = true;
    completion->ended.notify_all();
  });
  const std::uint64_t deadline = platform::os::now_ms() + limit_ms;
  std::unique_lock lock(completion->mutex);
  while (!completion->done && platform::os::now_ms() < deadline) completion->ended.wait_for(lock, kClockPoll);
  const bool done = completion->done;
  lock.unlock();
  if (done)
    worker.join();
  else
    worker.detach();
  return done;
}

}  // namespace capcheck
