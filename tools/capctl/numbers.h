// Numbers on capctl's command line.
#pragma once
#include <optional>
#include <string>

namespace capctl {

// An inclusive range of accepted values, named in messages.
struct Range {
  long long min;
  long long max;
};

// Decimal or 0x-prefixed hexadecimal, optionally negative; nullopt for
// anything else, and for a number beyond 64 bits.
std::optional<long long> read_number(const std::string& word);

// A number within range; throws
// a bad-invocation Error naming `what` and the word otherwise.
long long parse_number(const std::string& word, const std::string& what, Range range);

// "0 to 3", as help texts and messages show a range.
std::string describe(Range range);

}  // namespace capctl
