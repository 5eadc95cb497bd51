// What the profile functions and a file read whole share: paths as the system
// needs them, and the section lists its profile functions hand back.
#pragma once
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform::profile::lists {

// The system looks for a bare file name in the Windows folder; callers mean the current one.
inline std::wstring absolute_path(const std::filesystem::path& file) {
  std::error_code error;
  const auto path = std::filesystem::absolute(file, error);
  return (error ? file : path).wstring();
}

inline bool same_name(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

inline std::wstring_view trim(std::wstring_view value) {
  constexpr std::wstring_view blanks = L" \t\r\v\f";
  const auto first = value.find_first_not_of(blanks);
  if (first == std::wstring_view::npos) return {};
  return value.substr(first, value.find_last_not_of(blanks) - first + 1);
}

// The zero-separated list a profile function fills, grown until it fits, as items.
template <typename Read>
std::vector<std::wstring> read_list(Read read) {
  std::wstring buffer(1024, L'\0');
  for (;;) {
    const DWORD length = read(buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length + 2 < buffer.size()) {
      buffer.resize(length);
      break;
    }
    buffer.assign(buffer.size() * 2, L'\0');
  }
  std::vector<std::wstring> items;
  for (std::size_t start = 0; start < buffer.size();) {
    const std::size_t end = buffer.find(L'\0', start);
    const std::size_t stop = end == std::wstring::npos ? buffer.size() : end;
    if (stop > start) items.push_back(buffer.substr(start, stop - start));
    start = stop + 1;
  }
  return items;
}

inline std::vector<std::wstring> section_names(const std::wstring& path) {
  return read_list([&](wchar_t* buffer, DWORD size) { return GetPrivateProfileSectionNamesW(buffer, size, path.c_str()); });
}

// The section's lines as the system keeps them: "key=value", bare words and comments.
inline std::vector<std::wstring> section_lines(const std::wstring& path, const std::wstring& section) {
  return read_list(
      [&](wchar_t* buffer, DWORD size) { return GetPrivateProfileSectionW(section.c_str(), buffer, size, path.c_str()); });
}

struct Entry {
  std::wstring_view key;
  std::wstring_view value;  // trimmed, quotes kept
};

// The key and value of a section line; nullopt for a line without '='. The
// system's lookups find a commented-out key too; only key lists leave it out.
inline std::optional<Entry> entry_of(std::wstring_view line) {
  const auto equals = line.find(L'=');
  if (equals == std::wstring_view::npos) return std::nullopt;
  return Entry{trim(line.substr(0, equals)), trim(line.substr(equals + 1))};
}

inline std::vector<std::wstring> keys_of(const std::vector<std::wstring>& lines) {
  std::vector<std::wstring> keys;
  for (const auto& line : lines)
    if (const auto entry = entry_of(line); entry && !entry->key.starts_with(L';')) keys.emplace_back(entry->key);
  return keys;
}

}  // namespace platform::profile::lists
