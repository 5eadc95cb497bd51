// The simulated programs that velmora-simprog can run, by name.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace sim::programs {

// Runs one program; the result is its exit code.
using Program = int (*)(std::string_view name, const std::vector<std::string>& arguments);

// nullptr for a name the host does not know.
Program find_program(std::string_view name);

int run_batch(std::string_view name, const std::vector<std::string>& arguments);
int run_devcon(std::string_view name, const std::vector<std::string>& arguments);
int run_recording_program(std::string_view name, const std::vector<std::string>& arguments);

}  // namespace sim::programs
