// On Windows the machine is the one the program runs on: always there.
#include "platform/startup.h"

namespace platform {

int require_machine(std::string_view) { return 0; }

}  // namespace platform
