// The clean-up run: which driver groups to remove (type bits) and how
// (remove outdated packages only, or force), against the attached hardware.
#pragma once
#include <string_view>

namespace drvclean {

enum TypeBits : unsigned { kResistiveUsb = 1, kResistiveSerial = 2, kPct = 4 };
enum class Mode { None, Remove, Force };

// The first character of the type argument as bits; nothing for anything but a digit 0-7.
unsigned parse_type(std::string_view argument);
// "force" wins over "remove"; neither selects no mode.
Mode parse_mode(std::string_view argument);

// Both libraries, as a run without enough arguments leaves them.
void initialise_libraries();

// The whole run for type bits other than 0; the program's exit code (1).
int clean(unsigned type, Mode mode);

}  // namespace drvclean
