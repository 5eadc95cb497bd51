// The defaults file beside the program: whatever it holds, the values that
// reach a controller are within their ranges. The file's bytes are read in
// memory, as the file layer would read them; the library's text conversions
// still ask the machine for its code page.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "defaults_file.h"
#include "fuzz_machine.h"
#include "profile_file.h"
#include "profile_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::machine();  // made once; the library reads its code page
  const platform::profile::Contents file = sim::profile_rules::contents_of(
      sim::profile_file::parse(std::string_view(reinterpret_cast<const char*>(data), size), 1252));
  for (const auto& [id1, id2] : {std::pair<std::uint16_t, std::uint16_t>{0x0101, 0x0202}, {0, 0}}) {
    const caplib::ParameterValues v = caplib::read_file_defaults(file, id1, id2, 2006);
    if (v.digitizer > 1 || v.beep > 3 || v.play_method < 1 || v.play_method > 2 || v.frequency < 500 ||
        v.frequency > 3000 || v.duration < 5 || v.duration > 50 || v.screen_number > 8 || v.disable_right > 1 ||
        v.click_mode > 3 || v.right_time > 15 || v.right_range > 15 || v.right_down_popup > 1)
      std::abort();
  }
  const caplib::DoubleClick click = caplib::read_double_click(file);
  if (click.speed != 0 && (click.speed < 100 || click.speed > 1000)) std::abort();
  if (click.area != 0 && (click.area < 10 || click.area > 60)) std::abort();
  caplib::pen_down_file_name(file, "C:\\Program Files\\Velmora\\");
  return 0;
}
