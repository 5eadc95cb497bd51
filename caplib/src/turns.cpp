/*
 * Takes a machine-wide named mutex for the settings turn or for one controller's turn, waiting at
 * most kTurnWaitMs, and keeps it until the Turn is destroyed. Each constructor also records its
 * outcome in a process-wide refusal, which it clears on success and sets otherwise.
 */
#include "turns.h"

#include <string>

#include "trace.h"

namespace caplib {
namespace {

using platform::sync::WaitResult;

// Global: programs of every session change the same registry values and
// controllers.
constexpr const char* kSettingsName = "Global\\VelmoraParameterSets";
constexpr const char* kControllerPrefix = "Global\\VelmoraController ";

std::optional<TurnRefusal> refusal;

}  // namespace

Turn Turn::settings() { return Turn(TurnKind::Settings, kSettingsName); }

Turn Turn::controller(std::string_view unique_id) {
  // The prefix ends in a space, so an id "abc" gives "Global\\VelmoraController abc".
  return Turn(TurnKind::Controller, kControllerPrefix + std::string(unique_id));
}

Turn::Turn(TurnKind kind, const std::string& name) : mutex_(platform::sync::WaitableMutex::open(name)) {
  // A mutex that could not be opened counts as Failed without any wait.
  const WaitResult waited = mutex_ ? mutex_->lock(kTurnWaitMs) : WaitResult::Failed;
  held_ = waited == WaitResult::Signalled;
  if (held_) {
    refusal.reset();
  } else {
    refusal = TurnRefusal{kind, waited};
    trace("turn %s not had (%s)", name.c_str(), waited == WaitResult::TimedOut ? "kept by another" : "failed");
  }
}

Turn::~Turn() {
  // Only a Signalled wait took the mutex, so only then is there something to release.
  if (held_) mutex_->unlock();
}

std::optional<TurnRefusal> last_turn_refusal() { return refusal; }

}  // namespace caplib
