/*
 * Reads a string resource from the capscreenmap.rc script in the resource directory rather than
 * from a compiled table. find_string scans the script line by line, entering STRINGTABLE blocks
 * and matching each entry's id against the wanted one; an id is either a number or a symbol
 * resolved by ui::resources::Symbol. quoted then extracts the text. LoadResourceString converts
 * the ANSI text to wide characters and cuts it to fit a buffer of the given size.
 */
#include "string_table.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string_view>

#include "platform/os.h"
#include "ui/resources.h"

namespace screenmap {
namespace {

constexpr std::string_view kScript = "capscreenmap.rc";

std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// String ids are 16-bit; a number that is not one matches nothing.
std::optional<long> id_of(std::string_view word) {
  // An empty word, or one not starting with a digit, is looked up as a symbol name.
  if (word.empty() || !std::isdigit(static_cast<unsigned char>(word.front())))
    return ui::resources::Symbol(std::string(word));
  unsigned value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // Trailing characters, as in 12A, or a value such as 70000 give no id.
  if (error != std::errc{} || end != word.data() + word.size() || value > 0xFFFF) return std::nullopt;
  return value;
}

// The quoted text that starts at `quote`, with "" standing for one quote.
std::string quoted(std::string_view line, std::size_t quote) {
  std::string text;
  for (std::size_t i = quote + 1; i < line.size(); ++i) {
    if (line[i] != '"') {
      text += line[i];
    } else if (i + 1 < line.size() && line[i + 1] == '"') {
      text += '"';
      ++i;
    } else {
      break;
    }
  }
  return text;
}

// `ID "text"` lines between BEGIN and END after STRINGTABLE. A line whose id
// is no string id is reported with its line number and skipped.
std::optional<std::string> find_string(std::istream& script, int id) {
  // Before waits for STRINGTABLE, Header waits for its BEGIN or {, and Inside reads entries until
  // END or }, after which a later STRINGTABLE can open another block.
  enum class Where { Before, Header, Inside } where = Where::Before;
  int number = 0;
  for (std::string raw; std::getline(script, raw);) {
    ++number;
    const std::string_view line = trim(raw);
    if (line.empty() || line.starts_with("//")) continue;
    if (where == Where::Before) {
      if (line.starts_with("STRINGTABLE")) where = Where::Header;
    } else if (where == Where::Header) {
      if (line == "BEGIN" || line == "{") where = Where::Inside;
    } else if (line == "END" || line == "}") {
      where = Where::Before;
    } else if (const auto quote = line.find('"'); quote != std::string_view::npos) {
      const auto word = trim(line.substr(0, quote));
      // The id is the text before any comma, so both IDS_X "a" and IDS_X, "a" match.
      const auto name = trim(word.substr(0, word.find(',')));
      const auto line_id = id_of(name);
      if (!line_id)
        std::cerr << kScript << ":" << number << ": '" << name << "' is not a string id; the line is skipped\n";
      else if (*line_id == id)
        return quoted(line, quote);
    }
  }
  return std::nullopt;
}

}  // namespace

std::wstring LoadResourceString(int id, std::size_t buffer_chars) {
  std::ifstream script(ui::resources::Directory() / kScript);
  const auto text = script ? find_string(script, id) : std::nullopt;
  // A missing script, a missing id or a zero-size buffer each give an empty string.
  if (!text || buffer_chars == 0) return {};
  std::wstring wide = platform::os::from_ansi(*text);
  // Room is left for a terminator, as in a fixed buffer: with 100 chars, at most 99 are returned.
  if (wide.size() > buffer_chars - 1) wide.resize(buffer_chars - 1);
  return wide;
}

}  // namespace screenmap
