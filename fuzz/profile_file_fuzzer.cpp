// Private-profile files as they may arrive (any encoding, any damage), through
// the file layer and the machine: reading never crashes, and a write is either
// refused with the file untouched or read back as written with every other key
// of the section unchanged. profile_ini_fuzzer checks the same rules in memory,
// many times faster.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz_machine.h"
#include "platform/profile.h"
#include "profile_write_check.h"

namespace profile = platform::profile;

namespace {

using namespace fuzz::profile_write;

std::string bytes_of(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Values values_of(const std::filesystem::path& file, const wchar_t* section) {
  Values values;
  for (const auto& key : profile::section_keys(file, section).value_or(std::vector<std::wstring>{}))
    values.emplace(key, profile::read_string(file, section, key, L"\x1F"));
  return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = fuzz::scratch_file("fuzz.ini", data, size);
  for (const wchar_t* section : kSections) {
    profile::read_int(file, section, L"SELECTED LANGUAGE", 7);
    const auto before = values_of(file, section);
    const std::string bytes_before = bytes_of(file);
    if (!profile::write_string(file, section, kKey, kValue)) {
      if (bytes_of(file) != bytes_before) std::abort();  // a refused write changes nothing
      continue;
    }
    if (profile::read_string(file, section, kKey, L"") != kValue) std::abort();
    check_others_unchanged(before, values_of(file, section));
  }
  return 0;
}
