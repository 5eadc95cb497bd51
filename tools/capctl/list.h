#pragma once
#include <ostream>

namespace capctl {

// Every controller: index, name, vendor and product id, protocol class,
// firmware text and XML ids (read from the controller); one line each, or a
// JSON array of objects.
void list_controllers(bool json, std::ostream& out);

}  // namespace capctl
