// The two controller families as the mapping tool needs them. caplib and
// reslib declare clashing names, so each family lives in a source file of its
// own and the window sees only these functions.
#pragma once
#include <string>

#include "ui/geometry.h"

namespace screenmap {

// Controller numbers above this are not controllers of either library.
inline constexpr unsigned kLastDeviceNumber = 8;

namespace pct {
// Prepares caplib; the number of PCT controllers.
int Start();
int Displays();
// The 0-based display's rectangle on the virtual screen.
ui::Rect DisplayArea(int display);
// The controller whose id occurs in the upper-case raw-input device name;
// above kLastDeviceNumber when none.
unsigned DeviceNumber(const std::string& device_name);
// Binds the controller to the 0-based display and keeps that in its flash.
void Bind(unsigned device, int display);
}  // namespace pct

namespace res {
// Prepares reslib; the number of resistive controllers.
int Start();
unsigned DeviceNumber(const std::string& device_name);
// Binds the controller to the 0-based display and makes its parameters permanent.
void Bind(unsigned device, int display);
// Tells reslib that the display window is gone.
void EndDisplay();
}  // namespace res

}  // namespace screenmap
