// Runs a batch file line by line, each line as a command line started from the
// batch's working folder and waited for; the exit code is that of the last line.
#include <cctype>
#include <cstdio>
#include <fstream>

#include "platform/process.h"
#include "program_table.h"

namespace sim::programs {
namespace {

// Exit codes are 8 bits wide here; a shell's "command not found" code stands in.
constexpr int kNotRecognised = 127;

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

// Remarks and echo switches change nothing on the machine.
bool runs_nothing(std::string_view line) {
  const std::string text = lower(line);
  const std::string first_word = text.substr(0, text.find_first_of(" \t"));
  return text.empty() || text.starts_with("::") || first_word == "rem" || first_word == "echo";
}

}  // namespace

int run_batch(std::string_view, const std::vector<std::string>& arguments) {
  if (arguments.empty()) {
    std::fprintf(stderr, "batch: no file given\n");
    return 2;
  }
  std::ifstream file(arguments[0], std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "The system cannot find the file %s.\n", arguments[0].c_str());
    return 1;
  }
  int exit_code = 0;
  std::string text;
  while (std::getline(file, text)) {
    std::string_view line = trimmed(text);
    if (line.starts_with('@')) line = trimmed(line.substr(1));
    if (runs_nothing(line)) continue;
    const auto child = platform::process::start(std::string(line), {platform::process::Show::Hidden, false, {}});
    if (!child.valid()) {
      const auto words = platform::process::split_command_line(line);
      std::fprintf(stderr, "'%s' is not recognized as an internal or external command,\noperable program or batch file.\n",
                   words.empty() ? "" : words[0].c_str());
      exit_code = kNotRecognised;
      continue;
    }
    exit_code = platform::process::wait(child).value_or(1);
  }
  return exit_code;
}

}  // namespace sim::programs
