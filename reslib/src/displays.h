// The desktop's displays as the library last listed them.
#pragma once
#include <vector>

#include "platform/display.h"

namespace reslib {

const std::vector<platform::display::Monitor>& displays();  // lists them when there is no list
void refresh_displays();
void forget_displays();

}  // namespace reslib
