// Programs whose only visible effect on the machine is that they ran: the
// event log records the name and the arguments.
#include "program_table.h"
#include "sim/events.h"

namespace sim::programs {

int run_recording_program(std::string_view name, const std::vector<std::string>& arguments) {
  std::string payload;
  for (const auto& argument : arguments) payload += (payload.empty() ? "" : " ") + argument;
  append_event("program", name, payload);
  return 0;
}

}  // namespace sim::programs
