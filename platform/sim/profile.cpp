// Private-profile reads and writes over profile_file's line model.
#include "platform/profile.h"

#include <system_error>

#include "platform/os.h"
#include "profile_file.h"
#include "profile_rules.h"

namespace platform::profile {
namespace {

using sim::profile_file::File;
using namespace sim::profile_rules;

std::optional<File> load(const std::filesystem::path& path) { return sim::profile_file::load(path); }

// Returns a pointer into the optional. In the reads below, the loaded File is a temporary that
// lives until the end of the full expression, so the rules finish with it before it is destroyed.
const File* get(const std::optional<File>& file) { return file ? &*file : nullptr; }

}  // namespace

std::wstring read_string(const std::filesystem::path& file, std::wstring_view section, std::wstring_view key,
                         std::wstring_view fallback) {
  // Each call reads and parses the file again; nothing is cached between calls.
  return value_or_fallback(get(load(file)), section, key, fallback);
}

int read_int(const std::filesystem::path& file, std::wstring_view section, std::wstring_view key, int fallback) {
  const auto value = find_value(get(load(file)), section, key);
  // A missing or empty value gives the fallback; text that is not a number, such as "abc", gives 0
  // from to_int.
  if (!value || value->empty()) return fallback;
  return to_int(*value);
}

bool write_string(const std::filesystem::path& path, std::wstring_view section, std::wstring_view key,
                  std::wstring_view value) {
  auto loaded = sim::profile_file::load(path);
  std::error_code error;
  // A file that exists but cannot be read is not replaced by a new one.
  if (!loaded && std::filesystem::exists(path, error)) return false;
  // A new file starts empty, as ANSI text in the machine's current code page.
  File file = loaded.value_or(File{});
  if (!loaded) file.code_page = os::ansi_code_page();
  // Nothing is written when write_key refuses a torn file.
  return write_key(file, section, key, value) && sim::profile_file::save(path, file);
}

std::optional<std::vector<std::wstring>> section_keys(const std::filesystem::path& path, std::wstring_view section) {
  return keys_of(get(load(path)), section);
}

struct Contents::Lines {
  // Holds the parsed lines behind the shared pointer that Contents keeps, so the public header
  // needs no File type.
  File file;
};

Contents Contents::read(const std::filesystem::path& file) {
  auto loaded = load(file);
  // A missing or unreadable file gives a Contents without lines, whose reads return the fallback
  // or nullopt.
  return loaded ? contents_of(std::move(*loaded)) : Contents();
}

std::wstring Contents::read_string(std::wstring_view section, std::wstring_view key, std::wstring_view fallback) const {
  return value_or_fallback(lines_ ? &lines_->file : nullptr, section, key, fallback);
}

std::optional<std::vector<std::wstring>> Contents::section_keys(std::wstring_view section) const {
  return keys_of(lines_ ? &lines_->file : nullptr, section);
}

}  // namespace platform::profile

namespace sim::profile_rules {

platform::profile::Contents contents_of(profile_file::File file) {
  using platform::profile::Contents;
  // The lines are shared and const, so every copy of a Contents reads the same snapshot of the
  // file.
  return Contents(std::make_shared<const Contents::Lines>(Contents::Lines{std::move(file)}));
}

}  // namespace sim::profile_rules
