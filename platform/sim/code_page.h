// Private to the simulated backend: text in a given code page, for readers
// that learn the machine's code page once for many conversions.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace sim::code_page {

// Characters the code page cannot hold become '?'.
std::string from_wide(std::wstring_view text, std::uint32_t code_page);
std::wstring to_wide(std::string_view text, std::uint32_t code_page);

}  // namespace sim::code_page
