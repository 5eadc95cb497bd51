/*
 * Reports where the running program lives by following the Linux /proc/self/exe link, and builds a
 * quoted command for a program in that folder.
 */
#include "platform/process.h"

#include <system_error>

namespace platform::process {

std::filesystem::path own_path() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path{} : path;
}

std::string own_directory() {
  const auto path = own_path();
  if (path.empty()) return {};
  std::string directory = path.parent_path().string();
  // The trailing slash lets own_folder_command append a program name directly; a failed lookup
  // leaves only the bare quoted name.
  if (!directory.ends_with('/')) directory.push_back('/');
  return directory;
}

std::string own_folder_command(std::string_view program) { return '"' + own_directory() + std::string(program) + '"'; }

// The build's project version, "major.minor.patch.tweak".
std::string own_version() { return VELMORA_VERSION; }

}  // namespace platform::process
