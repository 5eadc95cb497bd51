// Private-profile files through the system's own profile functions. Paths are
// made absolute first: the system looks for a bare file name in the Windows
// folder, the callers mean the current one.
#include <windows.h>

#include <system_error>

#include "platform/profile.h"

namespace platform::profile {
namespace {

std::wstring absolute_path(const std::filesystem::path& file) {
  std::error_code error;
  const auto path = std::filesystem::absolute(file, error);
  return (error ? file : path).wstring();
}

std::wstring text(std::wstring_view view) { return std::wstring(view); }

// The zero-separated list a profile function fills, grown until it fits.
template <typename Read>
std::wstring read_list(Read read) {
  std::wstring buffer(1024, L'\0');
  for (;;) {
    const DWORD length = read(buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length + 2 < buffer.size()) return buffer.substr(0, length);
    buffer.assign(buffer.size() * 2, L'\0');
  }
}

std::vector<std::wstring> split_list(const std::wstring& list) {
  std::vector<std::wstring> items;
  for (std::size_t start = 0; start < list.size();) {
    const std::size_t end = list.find(L'\0', start);
    const std::size_t stop = end == std::wstring::npos ? list.size() : end;
    if (stop > start) items.push_back(list.substr(start, stop - start));
    start = stop + 1;
  }
  return items;
}

bool same_name(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

std::wstring_view trim(std::wstring_view value) {
  constexpr std::wstring_view blanks = L" \t\r\v\f";
  const auto first = value.find_first_not_of(blanks);
  if (first == std::wstring_view::npos) return {};
  return value.substr(first, value.find_last_not_of(blanks) - first + 1);
}

}  // namespace

std::wstring read_string(const std::filesystem::path& file, std::wstring_view section, std::wstring_view key,
                         std::wstring_view fallback) {
  const std::wstring path = absolute_path(file), s = text(section), k = text(key), f = text(fallback);
  // A value that fills the buffer may have been cut: read again with a larger one.
  std::wstring buffer(1024, L'\0');
  for (;;) {
    const DWORD length = GetPrivateProfileStringW(s.c_str(), k.c_str(), f.c_str(), buffer.data(),
                                                  static_cast<DWORD>(buffer.size()), path.c_str());
    if (length + 1 < buffer.size()) return buffer.substr(0, length);
    buffer.assign(buffer.size() * 2, L'\0');
  }
}

int read_int(const std::filesystem::path& file, std::wstring_view section, std::wstring_view key, int fallback) {
  const std::wstring path = absolute_path(file), s = text(section), k = text(key);
  return static_cast<int>(GetPrivateProfileIntW(s.c_str(), k.c_str(), fallback, path.c_str()));
}

bool write_string(const std::filesystem::path& file, std::wstring_view section, std::wstring_view key,
                  std::wstring_view value) {
  const std::wstring path = absolute_path(file), s = text(section), k = text(key), v = text(value);
  return WritePrivateProfileStringW(s.c_str(), k.c_str(), v.c_str(), path.c_str()) != 0;
}

std::optional<std::vector<std::wstring>> section_keys(const std::filesystem::path& file, std::wstring_view section) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  const std::wstring path = absolute_path(file), s = text(section);
  bool found = false;
  const auto names = read_list([&](wchar_t* buffer, DWORD size) {
    return GetPrivateProfileSectionNamesW(buffer, size, path.c_str());
  });
  for (const auto& name : split_list(names)) found = found || same_name(name, section);
  if (!found) return std::nullopt;
  const auto lines = read_list([&](wchar_t* buffer, DWORD size) {
    return GetPrivateProfileSectionW(s.c_str(), buffer, size, path.c_str());
  });
  std::vector<std::wstring> keys;
  for (const auto& line : split_list(lines)) {
    const auto equals = line.find(L'=');
    if (equals == std::wstring::npos || trim(line).starts_with(L';')) continue;
    keys.emplace_back(trim(std::wstring_view(line).substr(0, equals)));
  }
  return keys;
}

}  // namespace platform::profile
