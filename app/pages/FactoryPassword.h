// The factory page's password: a setting of the program's registry key, with
// a built-in default for machines that do not set it.
#pragma once
#include <string>
#include <string_view>

// The value that holds the password under HKLM "SOFTWARE\Velmora".
inline constexpr const char* kFactoryPasswordValue = "FactoryPassword";

// Two lower-case letters and eight digits.
bool IsWellFormedFactoryPassword(std::string_view text);
// The setting when present and well-formed, else the default.
std::string FactoryPassword();
// Exact, case-sensitive, whole-text comparison with the password in force.
bool MatchesFactoryPassword(std::wstring_view typed);
