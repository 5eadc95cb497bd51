// Private-profile files as they may arrive (any encoding, any damage), through
// the file layer and the machine: reading never crashes, and a write is either
// refused with the file untouched or read back as written with every other key
// of the section unchanged. profile_ini_fuzzer checks the same rules in memory,
// many times faster.
#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "fuzz_machine.h"
#include "platform/profile.h"

namespace profile = platform::profile;

namespace {

const wchar_t* const kSections[] = {L"LANGUAGES", L"INIFILE", L"CURRENT LANGUAGE", L"Default", L"S"};

std::string bytes_of(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::map<std::wstring, std::wstring> values_of(const std::filesystem::path& file, const wchar_t* section) {
  std::map<std::wstring, std::wstring> values;
  for (const auto& key : profile::section_keys(file, section).value_or(std::vector<std::wstring>{}))
    values.emplace(key, profile::read_string(file, section, key, L"\x1F"));
  return values;
}

// The written key, in any case.
bool is_written_key(const std::pair<const std::wstring, std::wstring>& entry) {
  std::wstring upper = entry.first;
  for (auto& c : upper) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return upper == L"FUZZKEY";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = fuzz::scratch_file("fuzz.ini", data, size);
  for (const wchar_t* section : kSections) {
    profile::read_int(file, section, L"SELECTED LANGUAGE", 7);
    const auto before = values_of(file, section);
    const std::string bytes_before = bytes_of(file);
    if (!profile::write_string(file, section, L"FuzzKey", L"value 42")) {
      if (bytes_of(file) != bytes_before) std::abort();  // a refused write changes nothing
      continue;
    }
    if (profile::read_string(file, section, L"FuzzKey", L"") != L"value 42") std::abort();
    auto after = values_of(file, section);
    auto expected = before;
    std::erase_if(after, is_written_key);
    std::erase_if(expected, is_written_key);
    if (after != expected) std::abort();
  }
  return 0;
}
