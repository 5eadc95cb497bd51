// Runs a program as a child process to its end, with its output thrown away,
// and says what it cost.
#pragma once
#include <string>
#include <vector>

namespace bench {

struct ChildCost {
  double cpu_seconds = 0;   // user and system
  double wall_seconds = 0;
  long max_rss_kb = 0;      // its peak resident memory
};

// `env` entries ("NAME=value") come before this process's own environment.
// Throws when the program cannot start or does not exit with 0.
ChildCost run_child(const std::string& path, const std::vector<std::string>& args,
                    const std::vector<std::string>& env = {});
// A program of the build folder, by name.
std::string built_program(const std::string& name);

}  // namespace bench
