// capcheck's modes and their work on the attached PCT controllers. Results
// go only to marker files in the current directory.
#pragma once
#include <string_view>

namespace capcheck {

enum class Mode { None, Default, Digitizer, Check, Previous, Update };

// The first of "default", "digitizer", "check", "previous", "update" found
// in the argument; None for anything else.
Mode parse_mode(std::string_view argument);

// The library initialisation the mode asks for (None asks for none).
void initialise(Mode mode);

// Waits until the device stack is healthy, then does the mode's follow-up
// work and writes "./pass.txt" when controllers are present.
void check_devices(Mode mode);

// Switches every controller to digitizer reporting.
void switch_to_digitizer();

// Writes "./update.txt" when a controller has firmware revision 387.
void test_firmware_revision();

}  // namespace capcheck
