#include "list.h"

#include <array>
#include <cstdio>

#include "caplib/caplib.h"
#include "controller_table.h"

namespace capctl {

void list_controllers(std::ostream& out) {
  const int count = GetPCTTouchPanels();
  if (count == 0) out << "no PCT controllers\n";
  for (int i = 0; i < count; ++i) {
    std::array<char, 30> name{};
    GetPCTControllerName(i, name.data(), static_cast<int>(name.size()));
    const bool have_firmware = GetCurrFWID(i) != 0;
    GetCurrXMLID(i);
    char line[256];
    std::snprintf(line, sizeof line, "%d %s vid=%04X pid=%04X class=%d firmware=%s xml=%04X/%04X", i, name.data(),
                  GetVID(i), GetPID(i), caplib::controller(i)->protocol_class, have_firmware ? GetFWID(i) : "-",
                  GetXMLID1(i), GetXMLID2(i));
    out << line << '\n';
  }
}

}  // namespace capctl
