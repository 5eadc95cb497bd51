/*
 * Writes the bytes to a new file beside the target and renames it over the target. If the write or
 * the rename fails, the new file is removed and the error of the step that failed is returned.
 */
#include "platform/files.h"

#include <cerrno>
#include <fstream>
#include <random>
#include <string>

namespace platform::files {
namespace {

// A failure that left errno at zero is reported as EIO, so a failing step never returns an empty
// error code.
std::error_code last_error() { return {errno ? errno : EIO, std::generic_category()}; }

// A name no other writer picks, this process's other threads included.
std::filesystem::path fresh_name_beside(const std::filesystem::path& path) {
  std::filesystem::path name = path;
  name += "." + std::to_string(std::random_device{}()) + ".new";
  return name;
}

}  // namespace

std::error_code replace_whole(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path written = fresh_name_beside(path);
  std::error_code error;
  {
    errno = 0;
    std::ofstream stream(written, std::ios::binary | std::ios::trunc);
    if (!stream) return last_error();
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check makes a failed flush count as a write error, and the rename only
    // runs once the file is complete.
    stream.close();
    if (!stream) error = last_error();
  }
  if (!error) std::filesystem::rename(written, path, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(written, ignored);
  }
  return error;
}

}  // namespace platform::files
