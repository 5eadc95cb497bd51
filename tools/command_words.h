// Shared by the command-line programs built on CLI11.
#pragma once
#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace tools {

// CLI11 answers an unknown first word with "A subcommand is required"; this
// names the word and the commands there are, or nullopt when the word is known.
inline std::optional<std::string> unknown_command(const CLI::App& app, int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') return std::nullopt;
  std::string names;
  for (const CLI::App* command : app.get_subcommands({})) {
    if (command->get_name() == argv[1]) return std::nullopt;
    names += (names.empty() ? "" : ", ") + command->get_name();
  }
  return "unknown command \"" + std::string(argv[1]) + "\" (" + names + ")";
}

}  // namespace tools
