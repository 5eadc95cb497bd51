// Turns that programs take under machine-wide named mutexes.
//
// The settings turn: changing one setting loads the whole parameter set,
// changes one value, saves the whole set again and tells the controller its
// POS configuration. Programs that do this at once (the settings program,
// capctl, scripts) take turns, so that none saves a set loaded before
// another's save and undoes its change, and the controller is left with the
// configuration of the last set saved.
//
// A controller's turn: a class-1 controller takes its maintenance-mode
// commands only between a switch to mode 0x90 and the switch back, which
// every program sends; one program's bracket inside another's would switch
// the controller back under it. Named by the controller's unique id, which
// every program derives alike from the collections' paths.
//
// A controller's turn may be taken inside the settings turn, never the other
// way round. No turn is waited for longer than kTurnWaitMs: a program that
// keeps one makes the others' changes fail instead of hanging them.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include <platform/sync.h>

namespace caplib {

inline constexpr std::uint32_t kTurnWaitMs = 5000;

enum class TurnKind { Settings, Controller };

class Turn {
 public:
  static Turn settings();
  static Turn controller(std::string_view unique_id);

  ~Turn();
  Turn(const Turn&) = delete;
  Turn& operator=(const Turn&) = delete;

  // False when the turn could not be had; the work must not go ahead.
  bool held() const { return held_; }

 private:
  Turn(TurnKind kind, const std::string& name);

  std::unique_ptr<platform::sync::WaitableMutex> mutex_;
  bool held_ = false;
};

// Why this process's last turn was refused, when it was: another program kept
// it for the whole wait (or its object could not be opened). Cleared by each
// turn that is had.
struct TurnRefusal {
  TurnKind kind;
  platform::sync::WaitResult reason;  // TimedOut, or Failed when the object could not be opened or waited on
};
std::optional<TurnRefusal> last_turn_refusal();

}  // namespace caplib
