// Private-profile text as it may arrive (any encoding, any damage), in memory:
// its lines give back its bytes unchanged, reading never crashes, and a write
// is either refused with nothing changed or read back as written with the
// other keys of the section unchanged. profile_file_fuzzer does the same
// through files.
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>

#include "profile_file.h"
#include "profile_rules.h"
#include "profile_write_check.h"

namespace {

using namespace fuzz::profile_write;
using sim::profile_file::File;
namespace rules = sim::profile_rules;

constexpr std::uint32_t kCodePage = 1252;

// A section's first and last keys: a write changes one key's line or the lines
// at the section's end, and each lookup reads the lines anew.
std::vector<std::wstring> keys_to_check(const File& file, const wchar_t* section) {
  constexpr std::size_t kEachEnd = 4;
  auto keys = rules::keys_of(&file, section).value_or(std::vector<std::wstring>{});
  if (keys.size() > 2 * kEachEnd) keys.erase(keys.begin() + kEachEnd, keys.end() - kEachEnd);
  return keys;
}

Values values_of(const File& file, const wchar_t* section, const std::vector<std::wstring>& keys) {
  Values values;
  for (const auto& key : keys) values.emplace(key, rules::value_or_fallback(&file, section, key, L"\x1F"));
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  File file = sim::profile_file::parse(bytes, kCodePage);
  if (sim::profile_file::serialize(file) != bytes) std::abort();  // lines keep their bytes
  // One section an input, by its size: mutations that grow or shrink it try the others.
  const wchar_t* section = kSections[size % std::size(kSections)];
  if (const auto value = rules::find_value(&file, section, L"SELECTED LANGUAGE")) rules::to_int(*value);
  const auto keys = keys_to_check(file, section);
  const auto before = values_of(file, section, keys);
  if (!rules::write_key(file, section, kKey, kValue)) {
    if (sim::profile_file::serialize(file) != bytes) std::abort();  // a refused write changes nothing
    return 0;
  }
  const File written = sim::profile_file::parse(sim::profile_file::serialize(file), kCodePage);
  if (rules::value_or_fallback(&written, section, kKey, L"") != kValue) std::abort();
  check_others_unchanged(before, values_of(written, section, keys));
  return 0;
}
