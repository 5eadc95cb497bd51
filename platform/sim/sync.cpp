// Named mutex and manual-reset event over held files; an event's state is the
// first byte of its file.
#include "platform/sync.h"

#include <unistd.h>

#include <algorithm>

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
