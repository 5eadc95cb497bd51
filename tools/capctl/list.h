#pragma once
#include <ostream>

namespace capctl {

// One line per controller: index, name, vendor and product id, protocol
// class, firmware text and XML ids (read from the controller).
void list_controllers(std::ostream& out);

}  // namespace capctl
