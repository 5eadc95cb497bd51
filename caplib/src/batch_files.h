// Batch files for the device console: written beside the running program, one
// line per entry, and run hidden from there until they end.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace caplib {

// Whether a device-reported id can stand in a batch line: quotes, "%", "^",
// "|", "<", ">" and line breaks could change what the line does, and a final
// backslash would escape the quote that closes the id's argument.
bool safe_batch_argument(std::string_view id);

// Lines from a pattern with one "%s" and ids; unsafe ids give no line.
std::vector<std::string> batch_lines(std::string_view pattern, const std::vector<std::string>& ids);

// A line that starts the device console of the system folder with the arguments.
std::string devcon_command(std::string_view arguments);

// Writes the lines, each ending in a line feed; false when the file cannot be created.
bool write_batch_file(const std::string& path, const std::vector<std::string>& lines);

}  // namespace caplib
