// A private-profile file read whole through the system's own profile
// functions: every section's lines once, then answered from memory by the
// rules the system's lookups follow.
#include <windows.h>

#include "platform/profile.h"
#include "profile_lists.h"

namespace platform::profile {
namespace {

struct Section {
  std::wstring name;
  std::vector<std::wstring> lines;
};

// One pair of matching quotes around a value is not part of it.
std::wstring_view unquoted(std::wstring_view value) {
  if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

struct Contents::Lines {
  // In file order; a section named twice answers from its first place, as the system's lookups do.
  std::vector<Section> sections;

  const Section* find(std::wstring_view name) const {
    for (const auto& section : sections)
      if (lists::same_name(section.name, name)) return &section;
    return nullptr;
  }
};

Contents Contents::read(const std::filesystem::path& file) {
  Contents contents;
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return contents;
  const std::wstring path = lists::absolute_path(file);
  Lines lines;
  for (auto& name : lists::section_names(path)) {
    if (lines.find(name)) continue;
    auto section_lines = lists::section_lines(path, name);
    lines.sections.push_back({std::move(name), std::move(section_lines)});
  }
  contents.lines_ = std::make_shared<const Lines>(std::move(lines));
  return contents;
}

std::wstring Contents::read_string(std::wstring_view section, std::wstring_view key, std::wstring_view fallback) const {
  if (const Section* found = lines_ ? lines_->find(section) : nullptr)
    for (const auto& line : found->lines)
      if (const auto entry = lists::entry_of(line); entry && lists::same_name(entry->key, key))
        return std::wstring(unquoted(entry->value));
  // The system drops a fallback's trailing blanks.
  return std::wstring(fallback.substr(0, fallback.find_last_not_of(L' ') + 1));
}

std::optional<std::vector<std::wstring>> Contents::section_keys(std::wstring_view section) const {
  const Section* found = lines_ ? lines_->find(section) : nullptr;
  if (!found) return std::nullopt;
  return lists::keys_of(found->lines);
}

}  // namespace platform::profile
