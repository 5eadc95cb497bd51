// The platform's pen-and-touch display assignment: in the Digimon key, the
// value "20-" + a controller's digitizer path holds the monitor path of the
// display its digitizer is assigned to.
#pragma once
#include <string>

namespace caplib {

inline constexpr const char* kDigimonKey = "SOFTWARE\\Microsoft\\Wisp\\Pen\\Digimon";

// The assignment value of a controller; false when the key, the digitizer
// path or the value is missing.
bool GetDigiScreensReg(int index, std::string& value);
// Assigns the controller's digitizer to a display of the last enumeration:
// 1 when written or when the key does not exist, 0 otherwise.
int SetDigiScreensReg(int index, int display);

}  // namespace caplib
