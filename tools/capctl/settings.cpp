#include "settings.h"

#include <map>

#include "caplib/caplib.h"

namespace capctl {
namespace {

struct Setting {
  unsigned (*get)(int index);
  int (*set)(int index, int value);
};

template <auto Getter>
unsigned widen(int index) {
  return static_cast<unsigned>(Getter(index));
}

const std::map<std::string, Setting>& settings() {
  static const std::map<std::string, Setting> table = {
      {"digitizer", {widen<GetDigitizer>, SetDigitizer}},
      {"beep", {widen<GetBeepOn>, SetBeepOn}},
      {"playmethod", {widen<GetPlayMethod>, SetPlayMethod}},
      {"frequency", {widen<GetFrequency>, SetFrequency}},
      {"duration", {widen<GetDuration>, SetDuration}},
      {"clickmode", {widen<GetClickMode>, SetClickMode}},
      {"disableright", {widen<GetDisableRight>, SetDisableRight}},
      {"righttime", {widen<GetRightTime>, SetRightTime}},
      {"rightrange", {widen<GetRightRange>, SetRightRange}},
      {"popup", {widen<GetRightDownPopUp>, SetRightDownPopUp}},
      {"screen", {widen<GetPCTScreenNumber>, SetPCTScreenNumber}},
  };
  return table;
}

const Setting* find(const std::string& name, std::ostream& err) {
  const auto it = settings().find(name);
  if (it != settings().end()) return &it->second;
  err << "capctl: unknown setting \"" << name << "\" (" << setting_names() << ")\n";
  return nullptr;
}

void load(int index) {
  InitialPCTReslib(0, 1);
  if (GetCurrAllParamasReg(index) == 0) GetCurrAllParamasFlash(index);
}

}  // namespace

int get_setting(const std::string& name, int index, std::ostream& out, std::ostream& err) {
  const Setting* setting = find(name, err);
  if (!setting) return 2;
  load(index);
  out << setting->get(index) << '\n';
  return 0;
}

int set_setting(const std::string& name, int index, long value, std::ostream& out, std::ostream& err) {
  const Setting* setting = find(name, err);
  if (!setting) return 2;
  load(index);
  out << setting->set(index, static_cast<int>(value)) << '\n';
  return 0;
}

std::string setting_names() {
  std::string names;
  for (const auto& [name, setting] : settings()) names += (names.empty() ? "" : ", ") + name;
  return names;
}

}  // namespace capctl
