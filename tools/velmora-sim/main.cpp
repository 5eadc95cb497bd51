// velmora-sim: the simulated machine's control program.
#include <iostream>

#include "command.h"
#include "sim/machine.h"
#include "sim/store.h"

namespace velmora_sim {

void require_machine() {
  if (!sim::machine_exists())
    throw CommandError("no machine at " + sim::machine_directory().string() + " (run: velmora-sim init)");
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

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Control program of the simulated machine (VELMORA_MACHINE, else the per-user default)",
               "velmora-sim"};
  app.require_subcommand(1);
  for (AddCommands add : kCommandGroups) add(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  } catch (const velmora_sim::CommandError& e) {
    std::cerr << "velmora-sim: " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "velmora-sim: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
