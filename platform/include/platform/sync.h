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

// A mutex that threads and processes take in turn, by name. Waits without a
// time-out, so hold it only for short work, never while waiting on a device or
// a window. A holder that ends releases it. Not recursive.
class WaitableMutex {
 public:
  static std::unique_ptr<WaitableMutex> open(const std::string& name);  // nullptr on failure
  virtual ~WaitableMutex() = default;
  virtual bool lock() = 0;  // false when the wait failed
  virtual void unlock() = 0;
};

enum class WaitResult { Signalled, TimedOut, Failed };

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
