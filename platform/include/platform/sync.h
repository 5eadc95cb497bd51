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
