/*
 * Maps setting names to pairs of caplib getters and setters, each with its accepted range and help
 * text, and carries out capctl get and set with them. choose_settings resolves a name, or "all",
 * to pointers into one static table. get_settings and set_setting each call load_settings(index)
 * before they use a getter. The table's order is the order of get all's output and of the help
 * listing.
 */
#include "settings.h"

#include <nlohmann/json.hpp>

#include "caplib/caplib.h"
#include "controllers.h"
#include "error.h"

namespace capctl {
namespace {

// Casts whatever a library getter returns to unsigned, so every getter fits Setting's unsigned
// (*)(int) slot. Passing the getter as a template argument makes each widen<...> a separate plain
// function with no state.
template <auto Getter>
unsigned widen(int index) {
  return static_cast<unsigned>(Getter(index));
}

}  // namespace

const std::vector<Setting>& settings() {
  // A function-local static is built once on first use, so the pointers that choose_settings
  // returns stay valid for the rest of the program.
  static const std::vector<Setting> table = {
      {"digitizer", "0 mouse HID, 1 digitizer HID", {0, 1}, widen<GetDigitizer>, SetDigitizer},
      {"beep", "beep on 0 no touch, 1 touch down, 2 touch up, 3 both", {0, 3}, widen<GetBeepOn>, SetBeepOn},
      {"playmethod", "1 controller buzzer, 2 host sound", {1, 2}, widen<GetPlayMethod>, SetPlayMethod},
      {"frequency", "beep frequency in Hz", {500, 3000}, widen<GetFrequency>, SetFrequency},
      {"duration", "beep length in ms", {10, 50}, widen<GetDuration>, SetDuration},
      {"clickmode", "0 mouse emulation, 1 click on touch, 2 click on release, 3 right button first", {0, 3},
       widen<GetClickMode>, SetClickMode},
      {"disableright", "1 right-click emulation off", {0, 1}, widen<GetDisableRight>, SetDisableRight},
      {"righttime", "right-click hold delay, 500 + 250 x value ms", {0, 15}, widen<GetRightTime>, SetRightTime},
      {"rightrange", "right-click range step", {0, 15}, widen<GetRightRange>, SetRightRange},
      {"popup", "1 the right-click menu pops up on the press", {0, 1}, widen<GetRightDownPopUp>, SetRightDownPopUp},
      {"screen", "display the panel is mapped to, 0-based", {0, 9}, widen<GetPCTScreenNumber>, SetPCTScreenNumber},
  };
  return table;
}

const Setting& find_setting(const std::string& name) {
  for (const auto& setting : settings())
    if (name == setting.name) return setting;
  // The error lists every known name in table order, for example "digitizer, beep, playmethod,
  // ...".
  std::string names;
  for (const auto& setting : settings()) names += std::string(names.empty() ? "" : ", ") + setting.name;
  throw bad_invocation("unknown setting \"" + name + "\" (" + names + ")");
}

std::vector<const Setting*> choose_settings(const std::string& name) {
  // Any other name goes through find_setting, so an unknown name throws there. No table entry is
  // named "all".
  if (name != "all") return {&find_setting(name)};
  std::vector<const Setting*> chosen;
  for (const auto& setting : settings()) chosen.push_back(&setting);
  return chosen;
}

void get_settings(const std::vector<const Setting*>& chosen, int index, bool json, std::ostream& out) {
  load_settings(index);
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  // ordered_json keeps insertion order, so the output follows the order of chosen, which is table
  // order for "all".
  for (const Setting* setting : chosen) values[setting->name] = setting->get(index);
  if (json)
    out << values.dump() << '\n';
  else if (chosen.size() == 1)
    out << values.front() << '\n';
  else
    for (const auto& [key, value] : values.items()) out << key << ' ' << value << '\n';
}

void set_setting(const Setting& setting, int index, long long value, std::ostream& out) {
  load_settings(index);
  // When the setting already holds the value, the setter is skipped and 0 is printed.
  if (setting.get(index) == value) {
    out << 0 << '\n';
    return;
  }
  const int result = setting.set(index, static_cast<int>(value));
  out << result << '\n';
  // The result is printed before the throw, so stdout shows the setter's result even when the call
  // fails.
  if (result != 1)
    throw Error(kFailed, std::string("could not set ") + setting.name + " of controller " + std::to_string(index) +
                             turn_refusal_text());
}

std::string settings_help() {
  std::string text;
  for (const auto& s : settings())
    text += "  " + std::string(s.name) + std::string(14 - std::string(s.name).size(), ' ') + describe(s.range) +
            ": " + s.meaning + "\n";
  return text;
}

}  // namespace capctl
