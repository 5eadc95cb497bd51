// Named mutexes and manual-reset event over held files; an event's state is
// the first byte of its file.
#include "platform/sync.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <mutex>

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

// Ownership is an exclusive lock on a file beside the object's own; the
// in-process mutex keeps two threads sharing one handle apart, since a lock
// on one open file belongs to every thread that uses it.
class HeldWaitableMutex : public WaitableMutex {
 public:
  HeldWaitableMutex(std::unique_ptr<HeldFile> object, int owner_fd) : object_(std::move(object)), owner_fd_(owner_fd) {}
  ~HeldWaitableMutex() override { ::close(owner_fd_); }

  bool lock() override {
    threads_.lock();
    int result;
    do result = ::flock(owner_fd_, LOCK_EX);
    while (result != 0 && errno == EINTR);
    if (result != 0) threads_.unlock();
    return result == 0;
  }
  void unlock() override {
    ::flock(owner_fd_, LOCK_UN);
    threads_.unlock();
  }

 private:
  std::unique_ptr<HeldFile> object_;
  int owner_fd_;
  std::mutex threads_;
};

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
  auto object = HeldFile::acquire("locks", name, HeldFile::Mode::CreateOrJoin, created);
  if (!object) return nullptr;
  std::filesystem::path owner = sim::sync_file::object_path("locks", name);
  owner += ".owner";
  const int fd = ::open(owner.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  return std::make_unique<HeldWaitableMutex>(std::move(object), fd);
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
