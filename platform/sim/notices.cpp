// Change notices between the processes of one machine. A listening process
// owns a FIFO in the machine's "notices" folder, named by its process id, and a
// thread blocked on it; nothing runs while nothing changes. A process whose
// change commits writes one byte for it into every other process's FIFO, and
// marks its own news directly, so that its own changes are there at the next
// take() without waiting for a thread.
#include "platform/notices.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "change_notices.h"
#include "sim/machine.h"
#include "sim/store.h"

namespace {

namespace fs = std::filesystem;
using platform::notices::Changes;
using sim::notices::Change;

constexpr std::string_view kSuffix = ".fifo";

fs::path notices_folder(const fs::path& machine) { return machine / "notices"; }

std::string fifo_name(std::string_view suffix) { return std::to_string(::getpid()) + std::string(suffix); }

void add(Changes& changes, char byte) {
  if (byte == static_cast<char>(Change::Devices)) changes.devices = true;
  if (byte == static_cast<char>(Change::Displays)) changes.displays = true;
}

// One byte into a FIFO whose reader may be leaving: a write without a reader
// must fail with EPIPE instead of ending this process.
void write_byte(int fd, char byte) {
  sigset_t pipe_signal, old_mask;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &old_mask);
  if (::write(fd, &byte, 1) < 0 && errno == EPIPE) {
    const timespec now{0, 0};
    sigtimedwait(&pipe_signal, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
}

// Every other listener of the machine; the FIFO of a process that is gone has
// no reader and is removed on the way. A full FIFO already holds news enough.
void send_to_others(Change change) {
  const fs::path folder = notices_folder(sim::machine_directory());
  const std::string own = fifo_name(kSuffix);
  std::error_code ec;
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const fs::path& path = it->path();
    const std::string name = path.filename().string();
    if (!name.ends_with(kSuffix) || name == own || !fs::is_fifo(it->symlink_status(ec))) continue;
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENXIO) ::unlink(path.c_str());
      continue;
    }
    write_byte(fd, static_cast<char>(change));
    ::close(fd);
  }
}

class Listener {
 public:
  void listen(std::function<void()> wake) {
    const fs::path machine = sim::machine_directory();
    std::lock_guard life(life_);
    {
      std::lock_guard lock(mutex_);
      wake_ = std::move(wake);
      if (machine == machine_) return;
    }
    stop();
    std::error_code ec;
    if (!fs::exists(machine / sim::kStoreFile, ec)) return;
    const int fd = open_fifo(notices_folder(machine));
    std::lock_guard lock(mutex_);
    machine_ = machine;
    fd_ = fd;
    if (fd_ >= 0 && ::pipe2(stop_pipe_, O_CLOEXEC) == 0) watcher_ = std::thread([this] { Watch(); });
  }

  Changes take() {
    std::lock_guard lock(mutex_);
    drain();
    return std::exchange(pending_, {});
  }

  // A change this process made on the machine it listens on.
  void own(Change change) {
    std::function<void()> wake;
    {
      std::lock_guard lock(mutex_);
      if (machine_.empty() || machine_ != sim::machine_directory()) return;
      add(pending_, static_cast<char>(change));
      wake = wake_;
    }
    if (wake) wake();
  }

  void shutdown() {
    std::lock_guard life(life_);
    stop();
  }

 private:
  // Ends listening: the thread, the FIFO and what arrived for the old machine.
  void stop() {
    if (watcher_.joinable()) {
      write_byte(stop_pipe_[1], 0);
      watcher_.join();
    }
    for (int& end : stop_pipe_) {
      if (end >= 0) ::close(end);
      end = -1;
    }
    std::lock_guard lock(mutex_);
    if (fd_ >= 0) {
      ::close(fd_);
      ::unlink((notices_folder(machine_) / fifo_name(kSuffix)).c_str());
    }
    fd_ = -1;
    machine_.clear();
    pending_ = {};
  }

  // Made under a passing name and renamed once open, so that a sender never
  // takes the new FIFO for one whose reader is gone.
  static int open_fifo(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path fresh = folder / fifo_name(".new");
    ::unlink(fresh.c_str());
    if (::mkfifo(fresh.c_str(), 0600) != 0) return -1;
    const int fd = ::open(fresh.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);  // its own writer: never at end of file
    if (fd >= 0 && ::rename(fresh.c_str(), (folder / fifo_name(kSuffix)).c_str()) == 0) return fd;
    if (fd >= 0) ::close(fd);
    ::unlink(fresh.c_str());
    return -1;
  }

  void drain() {
    if (fd_ < 0) return;
    char bytes[64];
    ssize_t got = 0;
    while ((got = ::read(fd_, bytes, sizeof bytes)) > 0)
      for (ssize_t i = 0; i < got; ++i) add(pending_, bytes[i]);
  }

  void Watch() {
    pollfd fds[2] = {{fd_, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
    for (;;) {
      if (::poll(fds, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (fds[1].revents || (fds[0].revents & ~POLLIN)) return;
      std::function<void()> wake;
      {
        std::lock_guard lock(mutex_);
        const Changes before = pending_;
        drain();
        if (pending_.devices != before.devices || pending_.displays != before.displays) wake = wake_;
      }
      if (wake) wake();
    }
  }

  std::mutex life_;   // listen and stop, one at a time
  std::mutex mutex_;  // everything below but the thread
  std::function<void()> wake_;
  fs::path machine_;
  int fd_ = -1;
  Changes pending_;
  int stop_pipe_[2] = {-1, -1};
  std::thread watcher_;
};

// Never destroyed; stopped at exit before the statics of the listening code,
// which the thread's wake calls may reach.
Listener& listener() {
  static Listener* instance = [] {
    auto* made = new Listener;
    std::atexit([] { listener().shutdown(); });
    return made;
  }();
  return *instance;
}

void publish(Change change) noexcept {
  try {
    listener().own(change);
    send_to_others(change);
  } catch (const std::exception&) {
    // A notice is news, not state: a program that misses one still reads the machine as it is.
  }
}

}  // namespace

namespace platform::notices {

void listen(std::function<void()> wake) { listener().listen(std::move(wake)); }

Changes take() { return listener().take(); }

}  // namespace platform::notices

namespace sim::notices {

void changed(Transaction& tx, Change change) {
  tx.after_commit(change == Change::Devices ? "notice: devices" : "notice: displays", [change] { publish(change); });
}

}  // namespace sim::notices
