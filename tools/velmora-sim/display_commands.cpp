// display list.
#include <iostream>

#include "command.h"
#include "platform/display.h"

namespace velmora_sim {

void add_display_commands(CLI::App& app) {
  auto* display_cmd = app.add_subcommand("display", "Displays of the machine");
  display_cmd->require_subcommand(1);
  auto* list_cmd = display_cmd->add_subcommand("list", "List the monitors");
  list_cmd->callback([] {
    require_machine();
    // One line per monitor: name, then left,top,right,bottom, then orientation (0 when none is
    // known), a primary mark, and the interface path.
    for (const auto& m : platform::display::monitors()) {
      std::cout << m.device_name << " " << m.rect.left << "," << m.rect.top << "," << m.rect.right << ","
                << m.rect.bottom << " " << platform::display::orientation(m.device_name).value_or(0)
                << (m.primary ? " primary" : "") << " " << m.interface_path << "\n";
    }
  });
}

}  // namespace velmora_sim
