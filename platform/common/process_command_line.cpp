/*
 * Splits a command line the way Windows programs do. Leading blanks are skipped, and the first
 * word is read by the simpler program-word rule. Each later blank-separated word goes through the
 * quote and backslash rules. The shared index `i` is how each word reader hands its end position
 * to the next step.
 */
#include "platform/process.h"

namespace platform::process {
namespace {

bool blank(char ch) { return ch == ' ' || ch == '\t'; }

// The program word: no escapes; a leading quote runs to the next quote.
std::string program_word(std::string_view line, std::size_t& i) {
  std::string word;
  if (line[i] == '"') {
    // An unclosed quote takes the rest of the line, and `i` stops at the line's end.
    const std::size_t close = line.find('"', i + 1);
    const std::size_t end = close == std::string_view::npos ? line.size() : close;
    word = line.substr(i + 1, end - i - 1);
    i = close == std::string_view::npos ? end : close + 1;
    return word;
  }
  while (i < line.size() && !blank(line[i])) word.push_back(line[i++]);
  return word;
}

std::string argument_word(std::string_view line, std::size_t& i) {
  std::string word;
  bool quoted = false;
  while (i < line.size() && (quoted || !blank(line[i]))) {
    if (line[i] == '\\') {
      std::size_t count = 0;
      while (i < line.size() && line[i] == '\\') ++count, ++i;
      // For example, three backslashes before a quote give one backslash and a literal quote,
      // while four give two backslashes and leave the quote to toggle quoting on the next pass.
      if (i < line.size() && line[i] == '"') {
        word.append(count / 2, '\\');
        if (count % 2 == 1) word.push_back(line[i++]);
      } else {
        // Backslashes that are not followed by a quote are kept as they are.
        word.append(count, '\\');
      }
    } else if (line[i] == '"') {
      // Inside quotes, "" adds one quote and stays quoted; any other quote only toggles quoting
      // and adds nothing.
      if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
        word.push_back('"');
        i += 2;
      } else {
        quoted = !quoted;
        ++i;
      }
    } else {
      word.push_back(line[i++]);
    }
  }
  return word;
}

}  // namespace

std::vector<std::string> split_command_line(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size() && blank(line[i])) ++i;
  // A line that is empty or all blanks yields no words.
  if (i == line.size()) return words;
  words.push_back(program_word(line, i));
  for (;;) {
    while (i < line.size() && blank(line[i])) ++i;
    if (i == line.size()) return words;
    words.push_back(argument_word(line, i));
  }
}

}  // namespace platform::process
