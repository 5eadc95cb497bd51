// `capctl get` and `capctl set`: one controller setting by its friendly name.
#pragma once
#include <ostream>
#include <string>

namespace capctl {

// Both load the controller's set as the settings program does (registry
// first, then flash) and print the value, or the setter's result. Exit code 0,
// or 2 with a message for an unknown setting.
int get_setting(const std::string& name, int index, std::ostream& out, std::ostream& err);
int set_setting(const std::string& name, int index, long value, std::ostream& out, std::ostream& err);

// "digitizer, beep, ..." for help texts.
std::string setting_names();

}  // namespace capctl
