/*
 * Provides the factory page's password. A registry string is used only when it is well-formed, and
 * the built-in default is used otherwise. Typed text is compared with whichever of the two is in
 * force.
 */
#include "FactoryPassword.h"

#include <algorithm>

#include "platform/registry.h"

namespace {
constexpr const char* kSettingsKey = "SOFTWARE\\Velmora";
constexpr const char* kDefaultPassword = "mw63019472";
constexpr std::size_t kLetters = 2;
constexpr std::size_t kDigits = 8;
}  // namespace

bool IsWellFormedFactoryPassword(std::string_view text) {
  // The length is checked first, so both substr calls below stay in range.
  if (text.size() != kLetters + kDigits) return false;
  const auto letters = text.substr(0, kLetters);
  const auto digits = text.substr(kLetters);
  return std::all_of(letters.begin(), letters.end(), [](char c) { return c >= 'a' && c <= 'z'; }) &&
         std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string FactoryPassword() {
  const auto stored = platform::registry::get_string(kSettingsKey, kFactoryPasswordValue);
  return stored && IsWellFormedFactoryPassword(*stored) ? *stored : kDefaultPassword;
}

bool MatchesFactoryPassword(std::wstring_view typed) {
  const std::string password = FactoryPassword();
  // The four-iterator std::equal also returns false when the lengths differ. Each wide character
  // must equal the password byte read as unsigned.
  return std::equal(typed.begin(), typed.end(), password.begin(), password.end(),
                    [](wchar_t t, char p) { return t == static_cast<unsigned char>(p); });
}
