// Private to the simulated backend: the rules by which private-profile reads
// and writes find sections, keys and values in a file's lines. They work on
// lines in memory, so the file layer and the fuzzers share them.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile.h"
#include "profile_file.h"

namespace sim::profile_rules {

// The value of a key with '='; nullopt when the file (null), section, key or '=' is missing.
std::optional<std::wstring> find_value(const profile_file::File* file, std::wstring_view section, std::wstring_view key);
// The value, or the fallback without its trailing blanks.
std::wstring value_or_fallback(const profile_file::File* file, std::wstring_view section, std::wstring_view key,
                               std::wstring_view fallback);
// Decimal with an optional sign; reading stops at the first non-digit. Wraps
// like a 32-bit register instead of overflowing.
int to_int(std::wstring_view text);
// Keys of a section in file order; nullopt when the file or the section is missing.
std::optional<std::vector<std::wstring>> keys_of(const profile_file::File* file, std::wstring_view section);
// Sets the key, adding the section and the key as needed; false (nothing
// changed) for a torn file.
bool write_key(profile_file::File& file, std::wstring_view section, std::wstring_view key, std::wstring_view value);

// The answers of a file's lines as the platform's Contents gives them.
platform::profile::Contents contents_of(profile_file::File file);

}  // namespace sim::profile_rules
