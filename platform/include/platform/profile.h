// Private-profile (INI) files. Sections and keys are case-insensitive; values are
// trimmed and lose one pair of matching quotes; ';' starts a comment line.
// Files in UTF-16LE or UTF-8 with a byte-order mark are read as such, other
// files in the ANSI code page; a write keeps the file's encoding.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::profile {

std::wstring read_string(const std::filesystem::path& file, std::wstring_view section, std::wstring_view key,
                         std::wstring_view fallback);
// A value that does not start with a number reads as 0; a missing one as fallback.
int read_int(const std::filesystem::path& file, std::wstring_view section, std::wstring_view key, int fallback);
// Creates the file, the section and the key as needed.
bool write_string(const std::filesystem::path& file, std::wstring_view section, std::wstring_view key,
                  std::wstring_view value);
// Keys of a section in file order (lines without '=' left out); nullopt when the
// file or the section is missing.
std::optional<std::vector<std::wstring>> section_keys(const std::filesystem::path& file, std::wstring_view section);

// A file read once, for a reader that asks it for many values: the answers
// read_string and section_keys give for the file as it was when it was read.
class Contents {
 public:
  // As a missing file.
  Contents() = default;
  static Contents read(const std::filesystem::path& file);

  std::wstring read_string(std::wstring_view section, std::wstring_view key, std::wstring_view fallback) const;
  std::optional<std::vector<std::wstring>> section_keys(std::wstring_view section) const;

  // What the backend read; the backend's reading of a file makes it.
  struct Lines;
  explicit Contents(std::shared_ptr<const Lines> lines) : lines_(std::move(lines)) {}

 private:
  std::shared_ptr<const Lines> lines_;  // null for a missing file
};

}  // namespace platform::profile
