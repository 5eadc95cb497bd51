/*
 * Parses integers from capctl's command line and checks them against an inclusive Range.
 * read_number checks syntax and overflow and yields nullopt on any failure. parse_number turns
 * that failure, or a value outside the range, into a bad_invocation that names the word. describe
 * formats a range for those messages.
 */
#include "numbers.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "error.h"

namespace capctl {

std::optional<long long> read_number(const std::string& word) {
  const std::size_t sign = word.starts_with('-') ? 1 : 0;
  const bool hex = word.compare(sign, 2, "0x") == 0 || word.compare(sign, 2, "0X") == 0;
  const std::size_t first = sign + (hex ? 2 : 0);
  // Requiring a hex digit right after the sign and prefix rejects "", "-", "0x" and leading spaces
  // or '+', which strtoll would otherwise skip or accept.
  if (word.size() <= first || !std::isxdigit(static_cast<unsigned char>(word[first]))) return std::nullopt;
  // Cleared first so that an ERANGE left by an earlier call cannot reject a valid value.
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(word.c_str(), &end, hex ? 16 : 10);
  // On overflow strtoll returns a clamped value and sets ERANGE, so this check turns
  // "99999999999999999999" into nullopt. Trailing text such as the 'a' in decimal "1a" leaves end
  // short of the terminator.
  if (*end != '\0' || errno == ERANGE) return std::nullopt;
  return value;
}

long long parse_number(const std::string& word, const std::string& what, Range range) {
  const auto value = read_number(word);
  if (!value) {
    // Words made only of digits and minus signs that still failed, such as "99999999999999999999",
    // are reported as out of range rather than "not a number".
    const bool digits_only = word.find_first_of("0123456789") != std::string::npos &&
                             word.find_first_not_of("-0123456789") == std::string::npos;
    if (digits_only) throw bad_invocation(what + " " + word + " is out of range (" + describe(range) + ")");
    throw bad_invocation(what + " \"" + word + "\" is not a number");
  }
  if (*value < range.min || *value > range.max)
    throw bad_invocation(what + " " + word + " is out of range (" + describe(range) + ")");
  return *value;
}

std::string describe(Range range) { return std::to_string(range.min) + " to " + std::to_string(range.max); }

}  // namespace capctl
