// capscreenmap's string table as a damaged or edited resource file may hold it:
// every lookup ends with a string or nothing, never with the program.
#include <cstdint>
#include <cstdlib>

#include "fuzz_machine.h"
#include "string_table.h"
#include "ui/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    ui::resources::SetDirectory(fuzz::machine());
    return true;
  }();
  (void)ready;
  fuzz::scratch_file("capscreenmap.rc", data, size);
  for (int id : {109, 110, 111, 0, 65535})
    if (screenmap::LoadResourceString(id, 100).size() > 99) std::abort();
  return 0;
}
