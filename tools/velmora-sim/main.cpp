// velmora-sim: the simulated machine's control program.
#include <iostream>

#include "command.h"
#include "command_words.h"
#include "platform/startup.h"
#include "sim/machine.h"
#include "sim/store.h"

namespace velmora_sim {

void require_machine() {
  if (const auto problem = sim::machine_problem()) throw MachineError(*problem);
}

}  // namespace velmora_sim

namespace {

using AddCommands = void (*)(CLI::App&);

// The subcommand groups; a new group is one file and one line here.
constexpr AddCommands kCommandGroups[] = {
    velmora_sim::add_machine_commands,
    velmora_sim::add_registry_commands,
    velmora_sim::add_device_commands,
    velmora_sim::add_display_commands,
    velmora_sim::add_display_layout_commands,
};

// Exit status: 0 done, 1 the command failed, 2 a bad command line, and
// platform::kMachineUnusable when the machine is missing or cannot be written.
constexpr int kFailed = 1, kBadCommandLine = 2;

int fail(const std::string& message, int code) {
  std::cerr << "velmora-sim: " << message << "\n";
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Control program of the simulated machine: the machine in the folder VELMORA_MACHINE names (made\n"
               "by `velmora-sim init`), else the per-user default, made from the demo profile on first use.\n"
               "Exit status: 0 done, 1 the command failed, 2 bad command line, " +
                   std::to_string(platform::kMachineUnusable) + " the machine is missing or cannot be written.",
               "velmora-sim"};
  app.require_subcommand(1);
  for (AddCommands add : kCommandGroups) add(app);
  if (const auto unknown = tools::unknown_command(app, argc, argv)) return fail(*unknown, kBadCommandLine);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    return fail(e.what(), kBadCommandLine);
  } catch (const velmora_sim::MachineError& e) {
    return fail(e.what(), platform::kMachineUnusable);
  } catch (const std::exception& e) {
    return fail(e.what(), kFailed);
  }
  return 0;
}
