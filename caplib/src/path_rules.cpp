/*
 * Small parsers of the upper-cased device paths and object names used to tell controllers apart.
 * split breaks text at a separator and drops empty pieces. The public rules then pick pieces from
 * the part of a path before the first "{".
 */
#include "path_rules.h"

#include <cctype>
#include <vector>

namespace caplib {
namespace {

// Pieces are the non-empty runs between separators, so "A##B#" gives only "A" and "B"; doubled or
// trailing separators add nothing.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      if (i > start) pieces.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return pieces;
}

std::string_view before_brace(std::string_view path) { return path.substr(0, path.find('{')); }

}  // namespace

std::string to_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string to_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string unique_id(std::string_view path) {
  std::string_view last;
  for (auto piece : split(before_brace(path), '#'))
    if (piece.find("ID") == std::string_view::npos) last = piece;
  // The result is empty when no piece qualifies, and a piece shorter than 11 characters is
  // returned whole.
  return std::string(last.substr(0, 11));
}

std::string col_token(std::string_view path) {
  for (auto piece : split(before_brace(path), '#'))
    if (piece.find("COL") != std::string_view::npos) return std::string(piece);
  return {};
}

std::array<std::uint8_t, 4> pdo_number(std::string_view object_name) {
  std::uint32_t value = 0;
  for (auto piece : split(object_name, '\\')) {
    if (piece.find("Device") != std::string_view::npos) continue;
    // Each piece without "Device" restarts the value, so the last such piece wins. For
    // "\Device\0000006b" the digits 6 then b give 0x6B, and the result is {0, 0, 0, 0x6B}.
    value = 0;
    for (char c : piece.substr(0, 8)) {
      if (!std::isxdigit(static_cast<unsigned char>(c))) break;
      const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(c) - 'A' + 10;
      value = value * 16 + static_cast<std::uint32_t>(digit);
    }
  }
  return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
          static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

}  // namespace caplib
