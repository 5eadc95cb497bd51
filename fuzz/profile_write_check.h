// What both private-profile targets write and check: the sections they try,
// the key they write, and that the other keys read back as before.
#pragma once
#include <cstdlib>
#include <cwctype>
#include <map>
#include <string>

namespace fuzz::profile_write {

inline const wchar_t* const kSections[] = {L"LANGUAGES", L"INIFILE", L"CURRENT LANGUAGE", L"Default", L"S"};
inline constexpr const wchar_t* kKey = L"FuzzKey";
inline constexpr const wchar_t* kValue = L"value 42";

using Values = std::map<std::wstring, std::wstring>;

// Aborts unless the keys read after the write read as before, the written key
// (in any case) aside.
inline void check_others_unchanged(Values before, Values after) {
  auto is_written_key = [](const Values::value_type& entry) {
    std::wstring upper = entry.first;
    for (auto& c : upper) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return upper == L"FUZZKEY";
  };
  std::erase_if(before, is_written_key);
  std::erase_if(after, is_written_key);
  if (before != after) std::abort();
}

}  // namespace fuzz::profile_write
