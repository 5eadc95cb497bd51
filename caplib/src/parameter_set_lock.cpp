#include "parameter_set_lock.h"

#include "trace.h"

namespace caplib {

// Global: programs of every session change the same registry values.
constexpr const char* kMutexName = "Global\\VelmoraParameterSets";

ParameterSetLock::ParameterSetLock() : mutex_(platform::sync::WaitableMutex::open(kMutexName)) {
  held_ = mutex_ && mutex_->lock();
  if (!held_) trace("parameter sets: the mutex %s could not be taken", kMutexName);
}

ParameterSetLock::~ParameterSetLock() {
  if (held_) mutex_->unlock();
}

}  // namespace caplib
