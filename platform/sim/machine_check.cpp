// Programs of the suite refuse a simulated machine that is missing or cannot
// be written, instead of working on failure values.
#include <iostream>

#include "platform/startup.h"
#include "sim/machine.h"

namespace platform {

int require_machine(std::string_view program) {
  const auto problem = sim::machine_problem();
  if (!problem) return 0;
  std::cerr << program << ": " << *problem << '\n';
  return kMachineUnusable;
}

}  // namespace platform
