// Private-profile files through the system's own profile functions.
#include <windows.h>

#include "platform/profile.h"
#include "profile_lists.h"

namespace platform::profile {
namespace {

using lists::absolute_path;

// Copies a view into a string so that c_str() can hand the profile functions the zero-terminated
// text they need, which a string_view does not promise.
std::wstring text(std::wstring_view view) { return std::wstring(view); }

}  // namespace

std::wstring read_string(const std::filesystem::path& file, std::wstring_view section, std::wstring_view key,
                         std::wstring_view fallback) {
  const std::wstring path = absolute_path(file), s = text(section), k = text(key), f = text(fallback);
  // A value that fills the buffer may have been cut: read again with a larger one.
  std::wstring buffer(1024, L'\0');
  // The length returned is the buffer size minus one when the value was cut: with 1024 characters,
  // a returned 1023 forces a second read with 2048, even for a value that really is 1023 long.
  for (;;) {
    const DWORD length = GetPrivateProfileStringW(s.c_str(), k.c_str(), f.c_str(), buffer.data(),
                                                  static_cast<DWORD>(buffer.size()), path.c_str());
    if (length + 1 < buffer.size()) return buffer.substr(0, length);
    buffer.assign(buffer.size() * 2, L'\0');
  }
}

// The unsigned result of the profile function is cast to int, so the caller gets the fallback only
// where the system returns it.
int read_int(const std::filesystem::path& file, std::wstring_view section, std::wstring_view key, int fallback) {
  const std::wstring path = absolute_path(file), s = text(section), k = text(key);
  return static_cast<int>(GetPrivateProfileIntW(s.c_str(), k.c_str(), fallback, path.c_str()));
}

bool write_string(const std::filesystem::path& file, std::wstring_view section, std::wstring_view key,
                  std::wstring_view value) {
  const std::wstring path = absolute_path(file), s = text(section), k = text(key), v = text(value);
  return WritePrivateProfileStringW(s.c_str(), k.c_str(), v.c_str(), path.c_str()) != 0;
}

// Returns nullopt both for a missing file and for a missing section, so callers can tell those
// apart from a section that has no keys; the error_code keeps is_regular_file from throwing.
std::optional<std::vector<std::wstring>> section_keys(const std::filesystem::path& file, std::wstring_view section) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  const std::wstring path = absolute_path(file), s = text(section);
  bool found = false;
  // Section names are compared ordinally without case; once found is true, the || skips any
  // further comparisons.
  for (const auto& name : lists::section_names(path)) found = found || lists::same_name(name, section);
  if (!found) return std::nullopt;
  return lists::keys_of(lists::section_lines(path, s));
}

}  // namespace platform::profile
