/*
 * Connects capctl's commands to the library's controller table. It covers a one-time
 * initialisation, parsing and bounds-checking controller indices, loading a parameter set, and
 * wording a turn refusal for error messages.
 */
#include "controllers.h"

#include "caplib/caplib.h"
#include "error.h"
#include "numbers.h"
#include "turns.h"

namespace capctl {

// The library's table has nine slots.
constexpr Range kIndexRange{0, 8};

int initialise() {
  // The static runs the initialisation once per process; later calls only re-read the count.
  static const bool done = InitialPCTReslib(0, 1) != 0;
  (void)done;
  return GetPCTTouchPanels();
}

int parse_index(const std::string& word) {
  return static_cast<int>(parse_number(word, "controller index", kIndexRange));
}

void require_controller(int index) {
  const int count = initialise();
  if (index < 0 || index >= count)
    throw bad_invocation("no controller " + std::to_string(index) +
                         (count == 0 ? " (none attached)" : " (attached: " + describe({0, count - 1}) + ")"));
}

void load_settings(int index) {
  // The flash is read only when the registry gives 0.
  if (GetCurrAllParamasReg(index) == 0 && GetCurrAllParamasFlash(index) == 0)
    throw Error(kFailed, "cannot load the settings of controller " + std::to_string(index) + turn_refusal_text());
}

std::string turn_refusal_text() {
  const auto refusal = caplib::last_turn_refusal();
  // Empty when no refusal is recorded, so it can always be appended to a message.
  if (!refusal) return "";
  const std::string turn = refusal->kind == caplib::TurnKind::Settings ? "the settings turn of every controller"
                                                                      : "the controller's turn";
  if (refusal->reason == platform::sync::WaitResult::TimedOut)
    return ": another program has kept " + turn + " for " + std::to_string(caplib::kTurnWaitMs / 1000) + " s";
  return ": " + turn + " cannot be taken";
}

}  // namespace capctl
