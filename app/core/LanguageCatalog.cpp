// The language catalogue "language.ini": values, key lists, the text file and
// the font of a language.
#include <algorithm>
#include <climits>
#include <cwctype>

#include "Localization.h"
#include "platform/os.h"
#include "platform/process.h"
#include "platform/profile.h"

std::string LanguageFolder;

namespace {
// Keeps the font arithmetic in range whatever the catalogue says.
constexpr long long kLargestFontPoints = 1000;

bool StaysInside(std::wstring_view relative) {
  if (relative.find(L':') != std::wstring_view::npos) return false;
  const std::filesystem::path path(relative);
  if (path.has_root_path()) return false;
  for (const auto& part : path)
    if (part == L"..") return false;
  return true;
}
}  // namespace

std::string ProgramLanguageFolder() {
  return LanguageFolder.empty() ? platform::process::own_directory() : LanguageFolder;
}

LanguageCatalog::LanguageCatalog(std::string folder)
    : folder_(std::move(folder)), contents_(platform::profile::Contents::read(path())) {}

std::filesystem::path LanguageCatalog::path() const { return std::filesystem::path(folder_ + "language.ini"); }

std::wstring LanguageCatalog::Read(std::wstring_view section, std::wstring_view key, std::wstring_view fallback) const {
  return contents_.read_string(section, key, fallback);
}

bool LanguageCatalog::Write(std::wstring_view section, std::wstring_view key, std::wstring_view value) const {
  const bool written = platform::profile::write_string(path(), section, key, value);
  contents_ = platform::profile::Contents::read(path());
  return written;
}

std::vector<std::wstring> LanguageCatalog::Keys(std::wstring_view section) const {
  return contents_.section_keys(section).value_or(std::vector<std::wstring>{});
}

std::filesystem::path LanguageCatalog::TextFileOf(std::wstring_view language_key) const {
  std::wstring name = Read(L"INIFILE", language_key);
  if (!name.empty() && name.front() == L'.') name.erase(0, std::min<std::size_t>(2, name.size()));
  // Catalogue values are written with Windows separators.
  if constexpr (std::filesystem::path::preferred_separator != L'\\') std::replace(name.begin(), name.end(), L'\\', L'/');
  // A name that would leave the program folder (a root, a drive, "..") names
  // the folder itself, as an empty one does: the texts fall back to their defaults.
  if (!StaysInside(name)) name.clear();
  return std::filesystem::path(folder_ + platform::os::to_utf8(name));
}

ui::Font LanguageCatalog::FontOf(std::wstring_view language_key) const {
  // A point font's height does not depend on the sign of its size.
  const long long points = std::min(std::llabs(DecimalValue(Read(L"FONT SIZE", language_key))), kLargestFontPoints);
  return ui::Font::Points(L"DEFAULT", static_cast<int>(points * 10));
}

int DecimalValue(std::wstring_view text) {
  std::size_t at = 0;
  while (at < text.size() && std::iswspace(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == L'-' || text[at] == L'+')) negative = text[at++] == L'-';
  long long value = 0;
  for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at)
    value = std::min(value * 10 + (text[at] - L'0'), static_cast<long long>(INT_MAX) + 1);
  if (negative) value = -value;
  return static_cast<int>(std::clamp(value, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}
