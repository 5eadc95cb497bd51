// Choosing the language: the system-language groups, the choice at start-up
// and a change made in the selector.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "Localization.h"
#include "ResAccess.h"
#include "platform/os.h"

namespace {

struct LanguageGroup {
  std::uint16_t representative;
  std::vector<std::uint16_t> members;
};

// Each regional variant stands for the language the catalogue is most likely to have.
const LanguageGroup kLanguageGroups[] = {
    {0x0413, {0x0413, 0x0813}},                                                                      // Dutch
    {0x0409, {0x0409, 0x0809, 0x0c09, 0x1009, 0x1409, 0x1809, 0x1c09, 0x2009, 0x2409, 0x2809, 0x2c09, 0x3009,
              0x3409}},                                                                              // English
    {0x040c, {0x040c, 0x080c, 0x0c0c, 0x100c, 0x140c, 0x180c}},                                      // French
    {0x0407, {0x0407, 0x0807, 0x0c07, 0x1007, 0x1407}},                                              // German
    {0x0410, {0x0410, 0x0810}},                                                                      // Italian
    {0x0414, {0x0414, 0x0814}},                                                                      // Norwegian
    {0x0416, {0x0416, 0x0816}},                                                                      // Portuguese
    {0x080a, {0x040a, 0x080a, 0x0c0a, 0x100a, 0x140a, 0x180a, 0x1c0a, 0x200a, 0x240a, 0x280a, 0x2c0a, 0x300a,
              0x340a, 0x380a, 0x3c0a, 0x400a, 0x440a, 0x480a, 0x4c0a, 0x500a}},                       // Spanish
    {0x041d, {0x041d, 0x081d}},                                                                      // Swedish
    {0x0404, {0x0404, 0x0c04, 0x1404}},                                                              // Chinese
};

constexpr std::uint16_t kEnglish = 0x0409;

std::uint16_t LanguageIdOf(const std::wstring& key) { return static_cast<std::uint16_t>(HexTextToNumberW(key.c_str())); }

std::wstring KeyOf(std::uint16_t language) {
  wchar_t key[8];
  std::swprintf(key, 8, L"%04X", static_cast<unsigned>(language));
  return key;
}

void UseLanguage(const LanguageCatalog& catalog, const std::wstring& key) {
  LanguageID = LanguageIdOf(key);
  LanguageFile = catalog.TextFileOf(key);
  ReadLanguageFile();
  AppFont = catalog.FontOf(key);
}

void RememberChoice(const LanguageCatalog& catalog, int index) {
  catalog.Write(L"CURRENT LANGUAGE", L"SELECTED LANGUAGE", std::to_wstring(index));
}

}  // namespace

std::uint16_t LanguageOfSystem(std::uint16_t system_language) {
  for (const auto& group : kLanguageGroups)
    if (std::ranges::find(group.members, system_language) != group.members.end()) return group.representative;
  return system_language;
}

int SetUpLanguage(const LanguageCatalog& catalog) {
  const auto keys = catalog.Keys(L"LANGUAGES");
  const std::wstring remembered = catalog.Read(L"CURRENT LANGUAGE", L"SELECTED LANGUAGE");
  const int index = DecimalValue(remembered);
  // An index the catalogue no longer has (it was edited) counts as no choice.
  if (!remembered.empty() && index >= 0 && index < static_cast<int>(keys.size())) {
    UseLanguage(catalog, keys[index]);
    return index;
  }
  const std::uint16_t wanted = LanguageOfSystem(platform::os::system_default_language());
  const auto found = std::ranges::find_if(keys, [&](const std::wstring& key) { return LanguageIdOf(key) == wanted; });
  const int chosen = found == keys.end() ? 0 : static_cast<int>(found - keys.begin());
  RememberChoice(catalog, chosen);
  UseLanguage(catalog, KeyOf(found == keys.end() ? kEnglish : wanted));
  return chosen;
}

std::vector<std::wstring> LanguageSelectorEntries(const LanguageCatalog& catalog) {
  std::vector<std::wstring> entries;
  for (const auto& key : catalog.Keys(L"LANGUAGES")) entries.push_back(catalog.Read(L"LANGUAGES", key));
  return entries;
}

bool ChangeLanguage(int index, const LanguageCatalog& catalog) {
  const auto keys = catalog.Keys(L"LANGUAGES");
  if (index < 0 || index >= static_cast<int>(keys.size())) return false;
  UseLanguage(catalog, keys[index]);
  RememberChoice(catalog, index);
  return true;
}
