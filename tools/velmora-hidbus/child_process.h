// The bus's own process and the command it serves, both under umockdev's
// preload: the testbed sends uevents only from a process that sees its sysfs.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace velmora_hidbus {

// Starts this program again with the preload when it runs without; returns
// only when it already has it (or with a message when it cannot restart).
void restart_under_preload(char** argv);

// Starts `command` (searched in PATH) with the testbed's folder in its
// environment; -1 (with a message) when it cannot start.
pid_t start_in_testbed(const std::vector<std::string>& command, const std::string& testbed_root);

}  // namespace velmora_hidbus
