// On Windows the suite runs on the PC itself, which is always there.
#include "platform/startup.h"

namespace platform {

int require_machine(std::string_view) { return 0; }

}  // namespace platform
