// Changing one setting loads the whole parameter set, changes one value and
// saves the whole set again. Programs that do this at once (the settings
// program, capctl, scripts) take turns under one machine-wide named mutex, so
// that none saves a set loaded before another's save and undoes its change.
#pragma once
#include <memory>

#include <platform/sync.h>

namespace caplib {

class ParameterSetLock {
 public:
  ParameterSetLock();  // waits for the turn
  ~ParameterSetLock();
  ParameterSetLock(const ParameterSetLock&) = delete;
  ParameterSetLock& operator=(const ParameterSetLock&) = delete;

  // False when the mutex could not be had; the change must not go ahead.
  bool held() const { return held_; }

 private:
  std::unique_ptr<platform::sync::WaitableMutex> mutex_;
  bool held_ = false;
};

}  // namespace caplib
