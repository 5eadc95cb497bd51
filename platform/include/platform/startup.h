// What every program of the suite checks before anything else.
#pragma once
#include <string_view>

namespace platform {

// Exit code of a program that cannot use the machine it runs on.
inline constexpr int kMachineUnusable = 69;

// Whether the suite can run on this machine. On a problem (with the simulated
// machine: it is missing, or the user cannot write it) prints
// "<program>: <why>" as one line on stderr and returns kMachineUnusable, the
// exit code to leave with; otherwise returns 0.
int require_machine(std::string_view program);

}  // namespace platform
