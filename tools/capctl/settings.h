// `capctl get` and `capctl set`: controller settings by their friendly names.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "numbers.h"

namespace capctl {

struct Setting {
  const char* name;
  const char* meaning;  // for the help: what the values mean
  Range range;
  unsigned (*get)(int index);
  int (*set)(int index, int value);
};

// In the order `get all` prints them.
const std::vector<Setting>& settings();
// Throws a bad-invocation Error naming the word and the settings.
const Setting& find_setting(const std::string& name);

// The setting of that name, or every setting for "all".
std::vector<const Setting*> choose_settings(const std::string& name);

// Prints one setting's value, or several as "name value" lines; as a JSON
// object with `json`. One load of the controller's set.
void get_settings(const std::vector<const Setting*>& chosen, int index, bool json, std::ostream& out);
// Prints the setter's result: 1 changed, 0 when the setting already held the
// value. Throws a failure Error when the setter fails.
void set_setting(const Setting& setting, int index, long long value, std::ostream& out);

// One line per setting with its range and meaning.
std::string settings_help();

}  // namespace capctl
