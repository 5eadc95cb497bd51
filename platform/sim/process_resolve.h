// Which executable a command line starts: a program file beside the running
// program (or in the suite's program folder), a batch file, or one of the
// simulated machine's programs run by their host.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "process_children.h"

namespace sim::process_resolve {

std::optional<children::Launch> resolve(std::string_view command_line, const std::filesystem::path& working_directory);
// The window class of the simulated program that a launch runs, when that
// program owns a window while it runs (altclick).
std::optional<std::string> window_class(const children::Launch& launch);
// velmora-simprog running a batch file.
std::optional<children::Launch> batch(const std::filesystem::path& batch_file);

}  // namespace sim::process_resolve
