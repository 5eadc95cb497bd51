// The resident service and the helper programs whose windows the suite looks
// for run only on Windows: no such window is ever found.
#include "platform/toplevel.h"

namespace platform::toplevel {

Window find_by_title(const std::string&) { return {}; }
Window find_by_class(const std::string&) { return {}; }
std::optional<std::intptr_t> send(Window, std::uint32_t, std::uintptr_t, std::intptr_t) { return std::nullopt; }
bool post(Window, std::uint32_t, std::uintptr_t, std::intptr_t) { return false; }

}  // namespace platform::toplevel
