// velmora-sim subcommands. Each add_* function registers its subcommands on
// the program; a subcommand reports a failure by throwing CommandError, which
// main prints as one line on stderr with a non-zero exit and nothing changed.
#pragma once
#include <CLI/CLI.hpp>

#include <stdexcept>
#include <string>

namespace velmora_sim {

struct CommandError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// The machine is missing or cannot be written.
struct MachineError : CommandError {
  using CommandError::CommandError;
};

// Fails unless the machine exists and can be written (every command but init
// works on an existing one). Creates the per-user default machine on first use.
void require_machine();

void add_machine_commands(CLI::App& app);   // init, status, log
void add_registry_commands(CLI::App& app);  // reg query | set | delete | deny | allow
void add_device_commands(CLI::App& app);    // plug, unplug, touch, fault
void add_display_commands(CLI::App& app);   // display list
void add_display_layout_commands(CLI::App& app);  // display layout | rotate | vendor (after display list)

}  // namespace velmora_sim
