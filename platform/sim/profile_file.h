// A private-profile file as lines: each keeps its original bytes, so a write
// re-encodes only the lines it changes and leaves the others byte for byte.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim::profile_file {

enum class Encoding { Ansi, Utf8, Utf16Le };

struct Line {
  std::wstring text;   // without the line terminator
  std::string bytes;   // as stored, terminator included (empty for a new line)
};

struct File {
  Encoding encoding = Encoding::Ansi;
  std::uint32_t code_page = 1252;   // of ANSI text, as the machine had it when the file was read
  std::string bom;                  // as stored
  std::wstring newline = L"\r\n";   // the file's own line terminator
  std::vector<Line> lines;
  // A UTF-16 body of an odd number of bytes: a write would shift every line
  // after the change by one byte, so it is refused and the file stays as it is.
  bool torn = false;
};

// A file's bytes as lines; ANSI text is in `code_page`.
File parse(std::string_view bytes, std::uint32_t code_page);
// The bytes a save writes: the kept lines as they were, changed ones encoded.
std::string serialize(File& file);

// nullopt when the file does not exist or cannot be read; ANSI text is in the
// machine's code page.
std::optional<File> load(const std::filesystem::path& path);
// Writes through a temporary file and a rename, so a failed write leaves the old
// file; refuses a torn file.
bool save(const std::filesystem::path& path, File& file);

// Replaces or inserts a line; its bytes are produced at save time.
void set_line(File& file, std::size_t index, std::wstring text);
void insert_line(File& file, std::size_t index, std::wstring text);

}  // namespace sim::profile_file
