// Named mutexes and manual-reset event over held files; an event's state is
// the first byte of its file, a waitable mutex lives in its file.
#include "platform/sync.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "../common/mutex_wait.h"
#include "platform/os.h"
#include "sync_held_file.h"

namespace platform::sync {
namespace {

using sim::sync_file::HeldFile;

constexpr std::uint32_t kPollMs = 10;

class HeldMutex : public NamedMutex {
 public:
  explicit HeldMutex(std::unique_ptr<HeldFile> file) : file_(std::move(file)) {}

 private:
  std::unique_ptr<HeldFile> file_;
};

// The mutex is a robust process-shared one in the object's file, mapped by
// every handle: the system queues its waiters, wakes one when the holder lets
// go, and tells the next taker when a holder ended without letting go.
class HeldWaitableMutex : public WaitableMutex {
 public:
  HeldWaitableMutex(std::unique_ptr<HeldFile> object, pthread_mutex_t* mutex)
      : object_(std::move(object)), mutex_(mutex) {}
  ~HeldWaitableMutex() override { ::munmap(mutex_, sizeof *mutex_); }

  WaitResult lock(std::uint32_t timeout_ms) override {
    return wait_for_mutex(timeout_ms, [this](std::uint32_t real_ms) { return take_within(real_ms); });
  }
  void unlock() override { ::pthread_mutex_unlock(mutex_); }

 private:
  WaitResult take_within(std::uint32_t real_ms) {
    // A timed lock takes its deadline on the wall clock.
    timespec deadline{};
    ::clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += static_cast<time_t>(real_ms / 1000);
    deadline.tv_nsec += static_cast<long>(real_ms % 1000) * 1'000'000;
    if (deadline.tv_nsec >= 1'000'000'000) {
      deadline.tv_sec += 1;
      deadline.tv_nsec -= 1'000'000'000;
    }
    switch (::pthread_mutex_timedlock(mutex_, &deadline)) {
      case 0: return WaitResult::Signalled;
      // The holder's turn was cut short; the next one works from what is stored.
      case EOWNERDEAD: return ::pthread_mutex_consistent(mutex_) == 0 ? WaitResult::Signalled : WaitResult::Failed;
      case ETIMEDOUT: return WaitResult::TimedOut;
      default: return WaitResult::Failed;
    }
  }

  std::unique_ptr<HeldFile> object_;
  pthread_mutex_t* mutex_;
};

// Makes the mutex in the file of a newly created object.
bool make_mutex(int fd) {
  if (::ftruncate(fd, sizeof(pthread_mutex_t)) != 0) return false;
  void* memory = ::mmap(nullptr, sizeof(pthread_mutex_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) return false;
  pthread_mutexattr_t attributes;
  ::pthread_mutexattr_init(&attributes);
  ::pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
  ::pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
  const bool made = ::pthread_mutex_init(static_cast<pthread_mutex_t*>(memory), &attributes) == 0;
  ::pthread_mutexattr_destroy(&attributes);
  ::munmap(memory, sizeof(pthread_mutex_t));
  return made;
}

bool write_state(int fd, bool signalled) {
  const char state = signalled ? '1' : '0';
  return ::pwrite(fd, &state, 1, 0) == 1;
}

class HeldEvent : public Event {
 public:
  explicit HeldEvent(std::unique_ptr<HeldFile> file) : file_(std::move(file)) {}

  void signal() override { write_state(file_->fd(), true); }
  void reset() override { write_state(file_->fd(), false); }

  WaitResult wait(std::uint32_t timeout_ms) override {
    const std::uint64_t deadline = os::now_ms() + timeout_ms;
    for (;;) {
      const auto state = signalled();
      if (!state) return WaitResult::Failed;
      if (*state) return WaitResult::Signalled;
      const std::uint64_t now = os::now_ms();
      if (now >= deadline) return WaitResult::TimedOut;
      // On the virtual clock nothing can change while this thread sleeps, so the
      // whole time-out passes in one step.
      const std::uint64_t step = os::virtual_clock() ? deadline - now : std::min<std::uint64_t>(kPollMs, deadline - now);
      os::sleep_ms(static_cast<std::uint32_t>(step));
    }
  }

 private:
  std::optional<bool> signalled() const {
    char state = '0';
    const auto read = ::pread(file_->fd(), &state, 1, 0);
    if (read < 0) return std::nullopt;
    return read == 1 && state == '1';
  }

  std::unique_ptr<HeldFile> file_;
};

}  // namespace

std::unique_ptr<NamedMutex> NamedMutex::create(const std::string& name, bool& already_existed) {
  bool created = false;
  auto file = HeldFile::acquire("locks", name, HeldFile::Mode::CreateOrJoin, created);
  already_existed = file && !created;
  if (!file) return nullptr;
  return std::make_unique<HeldMutex>(std::move(file));
}

std::unique_ptr<WaitableMutex> WaitableMutex::open(const std::string& name) {
  bool created = false;
  auto object = HeldFile::acquire("mutexes", name, HeldFile::Mode::CreateOrJoin, created, make_mutex);
  if (!object) return nullptr;
  void* memory = ::mmap(nullptr, sizeof(pthread_mutex_t), PROT_READ | PROT_WRITE, MAP_SHARED, object->fd(), 0);
  if (memory == MAP_FAILED) return nullptr;
  return std::make_unique<HeldWaitableMutex>(std::move(object), static_cast<pthread_mutex_t*>(memory));
}

std::unique_ptr<Event> Event::create(const std::string& name, bool initially_signalled) {
  bool created = false;
  auto file = HeldFile::acquire("events", name, HeldFile::Mode::CreateOrJoin, created,
                                [&](int fd) { return write_state(fd, initially_signalled); });
  if (!file) return nullptr;
  return std::make_unique<HeldEvent>(std::move(file));
}

std::unique_ptr<Event> Event::open(const std::string& name) {
  bool created = false;
  auto file = HeldFile::acquire("events", name, HeldFile::Mode::JoinOnly, created);
  if (!file) return nullptr;
  return std::make_unique<HeldEvent>(std::move(file));
}

}  // namespace platform::sync
