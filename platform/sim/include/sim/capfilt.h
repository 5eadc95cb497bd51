// The PCT filter driver as the machine knows it: whether it is installed (its
// control device \\.\CapFiltCtl exists only then) and what it has been told:
// the display areas, and the display number and rotation per mouse PDO number.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sim::capfilt {

inline constexpr std::string_view kDriver = "capfilt";
inline constexpr std::string_view kControlDevice = "\\\\.\\CapFiltCtl";

// The one switch for "the PCT filter driver is installed".
bool installed();
void set_installed(bool installed);

// What the driver holds:
// {"areas": {"0": [left, top, width-1, height-1], ...},
//  "display_numbers": {"0000006B": 1, ...}, "rotations": {"0000006B": 0, ...}}
// PDO numbers as eight upper-case hex digits.
nlohmann::json held();
// One line per remembered fact, for people.
std::vector<std::string> describe(const nlohmann::json& held);

}  // namespace sim::capfilt
