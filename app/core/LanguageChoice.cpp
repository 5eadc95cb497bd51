// Choosing the language: the system-language groups, the choice at start-up
// and a change made in the selector.
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "Localization.h"
#include "ResAccess.h"
#include "platform/os.h"

namespace {

struct LanguageGroup {
  std::uint16_t representative;
  const wchar_t* members;  // four lower-case hex digits an id, separated by blanks
};

// Each regional variant stands for the language the catalogue is most likely to have.
const LanguageGroup kLanguageGroups[] = {
    {0x0413, L"0413 0813"},                                                                  // Dutch
    {0x0409, L"0409 0809 0c09 1009 1409 1809 1c09 2009 2409 2809 2c09 3009 3409"},           // English
    {0x040c, L"040c 080c 0c0c 100c 140c 180c"},                                              // French
    {0x0407, L"0407 0807 0c07 1007 1407"},                                                   // German
    {0x0410, L"0410 0810"},                                                                  // Italian
    {0x0414, L"0414 0814"},                                                                  // Norwegian
    {0x0416, L"0416 0816"},                                                                  // Portuguese
    {0x080a, L"040a 080a 0c0a 100a 140a 180a 1c0a 200a 240a 280a 2c0a 300a 340a 380a 3c0a 400a 440a 480a 4c0a "
             L"500a"},                                                                       // Spanish
    {0x041d, L"041d 081d"},                                                                  // Swedish
    {0x0404, L"0404 0c04 1404"},                                                             // Chinese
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

// The id's text (lower-case hex, no leading zeros) may stand anywhere in a list.
std::uint16_t LanguageOfSystem(std::uint16_t system_language) {
  wchar_t text[8];
  std::swprintf(text, 8, L"%x", static_cast<unsigned>(system_language));
  std::uint16_t language = system_language;
  for (const auto& group : kLanguageGroups)
    if (std::wstring_view(group.members).find(text) != std::wstring_view::npos) language = group.representative;
  return language;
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
