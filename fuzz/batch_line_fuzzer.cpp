// Device-reported ids in the device console's batch lines: a line is written
// only when the id stays one argument, exactly as reported, so that no id can
// add a word, a command or a redirection to the line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "batch_files.h"
#include "platform/process.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string id(reinterpret_cast<const char*>(data), size);
  const struct {
    const char* pattern;
    const char* tail;
  } patterns[] = {{"Devcon.exe remove \"%s\"", ""}, {"Devcon.exe disable \"%s*\"", "*"},
                  {"Devcon.exe enable \"%s*\"", "*"}};
  for (const auto& p : patterns) {
    const auto lines = caplib::batch_lines(p.pattern, {id});
    if (lines.size() != (caplib::safe_batch_argument(id) ? 1u : 0u)) std::abort();
    if (lines.empty()) continue;
    const auto words = platform::process::split_command_line(lines[0]);
    if (words.size() != 3 || words[2] != id + p.tail) std::abort();
  }
  return 0;
}
