/*
 * Keeps one process-wide display list that is filled on first use or on refresh and emptied by
 * forget, so the next use lists the displays again.
 */
#include "displays.h"

namespace reslib {
namespace {

struct Table {
  bool listed = false;
  std::vector<platform::display::Monitor> monitors;
};

// The function-local static is built on the first call.
Table& table() {
  static Table t;
  return t;
}

}  // namespace

const std::vector<platform::display::Monitor>& displays() {
  if (!table().listed) refresh_displays();
  return table().monitors;
}

void refresh_displays() {
  table().monitors = platform::display::monitors();
  table().listed = true;
}

void forget_displays() { table() = {}; }

}  // namespace reslib
