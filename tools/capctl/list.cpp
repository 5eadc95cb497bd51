/*
 * Reads each attached controller's identity from the library into an ordered JSON array. It then
 * either dumps the array on one line or formats each element as a text line, taking the text
 * fields from the same JSON keys.
 */
#include "list.h"

#include <array>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "caplib/caplib.h"
#include "controller_table.h"
#include "controllers.h"

namespace capctl {

void list_controllers(bool json, std::ostream& out) {
  const int count = initialise();
  nlohmann::ordered_json all = nlohmann::ordered_json::array();
  for (int i = 0; i < count; ++i) {
    std::array<char, 30> name{};
    GetPCTControllerName(i, name.data(), static_cast<int>(name.size()));
    // The firmware text is asked for only when GetCurrFWID gave non-zero. Otherwise the field is
    // an empty string, printed as "-" in text form.
    const bool have_firmware = GetCurrFWID(i) != 0;
    GetCurrXMLID(i);
    all.push_back({{"index", i},
                   {"name", name.data()},
                   {"vid", GetVID(i)},
                   {"pid", GetPID(i)},
                   {"class", caplib::controller(i)->protocol_class},
                   {"firmware", have_firmware ? GetFWID(i) : ""},
                   {"xml_id1", GetXMLID1(i)},
                   {"xml_id2", GetXMLID2(i)}});
  }
  if (json) {
    out << all.dump() << '\n';
    return;
  }
  // The JSON form has already returned, printing [] for zero controllers.
  if (count == 0) out << "no PCT controllers\n";
  for (const auto& c : all) {
    const std::string firmware = c["firmware"];
    char line[256];
    // The ids are printed as four hex digits, e.g. a vid of 1234 shows as vid=04D2.
    std::snprintf(line, sizeof line, "%d %s vid=%04X pid=%04X class=%d firmware=%s xml=%04X/%04X", c["index"].get<int>(),
                  c["name"].get<std::string>().c_str(), c["vid"].get<unsigned>(), c["pid"].get<unsigned>(),
                  c["class"].get<int>(), firmware.empty() ? "-" : firmware.c_str(),
                  c["xml_id1"].get<unsigned>(), c["xml_id2"].get<unsigned>());
    out << line << '\n';
  }
}

}  // namespace capctl
