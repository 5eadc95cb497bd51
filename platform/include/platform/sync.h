// Named synchronisation objects shared by every process of the machine.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform::sync {

// Single-instance mutex: holds while the object lives.
class NamedMutex {
 public:
  // already_existed is true when another process holds the name.
  static std::unique_ptr<NamedMutex> create(const std::string& name, bool& already_existed);
  virtual ~NamedMutex() = default;
};

enum class WaitResult { Signalled, TimedOut, Failed };

// A mutex that threads and processes take in turn, by name. The wait is
// bounded, so that no program waits for ever on one that keeps it; hold it only
// for short work, never while waiting on a window. A holder that ends releases
// it. Not recursive. On Windows the object lets every user of the machine open
// it and take it, and no one change who may or take ownership of it.
class WaitableMutex {
 public:
  static std::unique_ptr<WaitableMutex> open(const std::string& name);  // nullptr on failure
  virtual ~WaitableMutex() = default;
  // Signalled: taken, also from a holder that ended without releasing it.
  // TimedOut: another holder kept it for timeout_ms of the platform clock.
  virtual WaitResult lock(std::uint32_t timeout_ms) = 0;
  virtual void unlock() = 0;
};

// Manual-reset event.
class Event {
 public:
  static std::unique_ptr<Event> create(const std::string& name, bool initially_signalled = false);
  static std::unique_ptr<Event> open(const std::string& name);  // nullptr when it does not exist
  virtual ~Event() = default;
  virtual void signal() = 0;
  virtual void reset() = 0;
  virtual WaitResult wait(std::uint32_t timeout_ms) = 0;
};

}  // namespace platform::sync
