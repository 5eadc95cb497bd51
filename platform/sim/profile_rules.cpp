// The rules of private-profile files: lines, sections, keys and values.
#include "profile_rules.h"

#include <cstdint>
#include <cwctype>

namespace sim::profile_rules {
namespace {

using profile_file::File;

// The blank characters trimmed around names and values; LF is not among them.
constexpr std::wstring_view kBlanks = L" \t\r\v\f";

std::wstring_view trim(std::wstring_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::wstring_view::npos) return {};
  // Returns a view into the given text, so the view lives only as long as that text.
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool same_name(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::towupper(static_cast<wint_t>(a[i])) != std::towupper(static_cast<wint_t>(b[i]))) return false;
  return true;
}

enum class Kind { Blank, Comment, Section, Key };

struct Parsed {
  Kind kind = Kind::Blank;
  std::wstring_view name;   // section or key name
  bool has_value = false;   // key lines: whether the line holds '='
  std::wstring_view value;
};

// Examples: "[ Main ] x" is section "Main", and "[Main" without a bracket is also section "Main".
// "a = b = c" is key "a" with value "b = c", and "a" alone is a key without a value. Any other
// first character, '#' included, makes a key line. The returned views point into line.
Parsed parse(std::wstring_view line) {
  const std::wstring_view text = trim(line);
  if (text.empty()) return {Kind::Blank, {}, false, {}};
  if (text.front() == L';') return {Kind::Comment, {}, false, {}};
  if (text.front() == L'[') {
    std::wstring_view name = text.substr(1);
    if (const auto close = name.rfind(L']'); close != std::wstring_view::npos) name = name.substr(0, close);
    return {Kind::Section, trim(name), false, {}};
  }
  const auto equals = text.find(L'=');
  if (equals == std::wstring_view::npos) return {Kind::Key, text, false, {}};
  return {Kind::Key, trim(text.substr(0, equals)), true, trim(text.substr(equals + 1))};
}

// The lines of the first section with the name: [header, end).
struct SectionRange {
  std::size_t header;
  std::size_t end;
};

// What parse would call a section line, without taking the line apart.
bool is_section(std::wstring_view line) {
  // The same test that parse uses for a section line: the first non-blank character is '['.
  const auto first = line.find_first_not_of(kBlanks);
  return first != std::wstring_view::npos && line[first] == L'[';
}

std::optional<SectionRange> find_section(const File& file, std::wstring_view section) {
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    // Only the first section with the name counts; a later duplicate section is never searched.
    if (!is_section(file.lines[i].text) || !same_name(parse(file.lines[i].text).name, section)) continue;
    std::size_t end = i + 1;
    while (end < file.lines.size() && !is_section(file.lines[end].text)) ++end;
    return SectionRange{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> find_key(const File& file, const SectionRange& range, std::wstring_view key) {
  for (std::size_t i = range.header + 1; i < range.end; ++i) {
    const Parsed line = parse(file.lines[i].text);
    // The first matching key wins; a key line without '=' still matches here.
    if (line.kind == Kind::Key && same_name(line.name, key)) return i;
  }
  return std::nullopt;
}

std::wstring_view strip_quotes(std::wstring_view value) {
  // Strips one pair of matching quotes: 'x' gives x, while "x' or a lone quote character stays as
  // it is.
  if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

std::optional<std::wstring> find_value(const File* file, std::wstring_view section, std::wstring_view key) {
  if (!file) return std::nullopt;
  const auto range = find_section(*file, section);
  if (!range) return std::nullopt;
  const auto index = find_key(*file, *range, key);
  if (!index) return std::nullopt;
  const Parsed line = parse(file->lines[*index].text);
  // A key line without '=' counts as missing, not as an empty value.
  if (!line.has_value) return std::nullopt;
  return std::wstring(strip_quotes(line.value));
}

int to_int(std::wstring_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == L'-' || text.front() == L'+')) {
    negative = text.front() == L'-';
    text.remove_prefix(1);
  }
  std::uint32_t value = 0;
  for (wchar_t ch : text) {
    if (ch < L'0' || ch > L'9') break;
    // Digits accumulate in unsigned 32-bit arithmetic, which wraps; "-12abc" gives -12 and
    // "4294967295" gives -1.
    value = value * 10u + static_cast<std::uint32_t>(ch - L'0');
  }
  // Negating in unsigned arithmetic keeps the wrap; a lone "-" or an empty text gives 0.
  if (negative) value = 0u - value;
  return static_cast<int>(value);
}

std::wstring value_or_fallback(const File* file, std::wstring_view section, std::wstring_view key,
                               std::wstring_view fallback) {
  if (auto value = find_value(file, section, key)) return *value;
  // Trailing blanks of the default are dropped, as for a value from the file.
  return std::wstring(fallback.substr(0, fallback.find_last_not_of(L' ') + 1));
}

std::optional<std::vector<std::wstring>> keys_of(const File* file, std::wstring_view section) {
  if (!file) return std::nullopt;
  const auto range = find_section(*file, section);
  if (!range) return std::nullopt;
  std::vector<std::wstring> keys;
  for (std::size_t i = range->header + 1; i < range->end; ++i) {
    const Parsed line = parse(file->lines[i].text);
    // Only key lines with '=' and a non-empty name are listed, duplicates included.
    if (line.kind == Kind::Key && line.has_value && !line.name.empty()) keys.emplace_back(line.name);
  }
  return keys;
}

bool write_key(File& file, std::wstring_view section, std::wstring_view key, std::wstring_view value) {
  // The refusal comes before any change, so a torn file stays untouched.
  if (file.torn) return false;
  auto range = find_section(file, section);
  if (!range) {
    // A missing section is appended as the last line, with an empty range just after its header.
    profile_file::insert_line(file, file.lines.size(), L"[" + std::wstring(section) + L"]");
    range = SectionRange{file.lines.size() - 1, file.lines.size()};
  }
  if (const auto index = find_key(file, *range, key)) {
    // Keep the key's spelling as it stands in the file.
    const std::wstring_view name = parse(file.lines[*index].text).name;
    // The whole line is rewritten as name=value, so blanks around '=' and any quotes or trailing
    // text of the old line are lost.
    profile_file::set_line(file, *index, std::wstring(name) + L"=" + std::wstring(value));
  } else {
    // After the section's last non-blank line, so blank separators stay below it.
    std::size_t position = range->end;
    while (position > range->header + 1 && parse(file.lines[position - 1].text).kind == Kind::Blank) --position;
    profile_file::insert_line(file, position, std::wstring(key) + L"=" + std::wstring(value));
  }
  // Returns true even when the key already held this value.
  return true;
}

}  // namespace sim::profile_rules
