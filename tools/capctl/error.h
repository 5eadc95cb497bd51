// How capctl ends: every failure is one line on stderr and an exit status that
// tells what kind of failure it was.
#pragma once
#include <stdexcept>
#include <string>

namespace capctl {

inline constexpr int kFailed = 1;          // the operation ran and failed
inline constexpr int kBadInvocation = 2;   // unknown word, bad number, index or value out of range
// The machine is missing or cannot be written: platform::kMachineUnusable.

struct Error : std::runtime_error {
  Error(int status, const std::string& message) : std::runtime_error(message), status(status) {}
  int status;
};

// A word of the command line that is refused before the machine is touched.
inline Error bad_invocation(const std::string& message) { return Error(kBadInvocation, message); }

}  // namespace capctl
