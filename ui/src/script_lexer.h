// Tokens of resource scripts and #define headers: identifiers, numbers,
// strings (as UTF-8) and punctuation, each with its line. Comments and
// preprocessor lines are skipped by the parsers, not here.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ui::script {

enum class TokenKind { Identifier, Number, String, Punct, End };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;  // identifier, punctuation, or the string's decoded bytes
  long number = 0;
  int line = 0;
};

struct Lexed {
  std::vector<Token> tokens;
  std::string error;  // empty when the text could be read
  int error_line = 0;
};

// Preprocessor lines (starting with '#') are dropped unless keep_directives,
// in which case '#' is a punctuation token and line ends are "\n" tokens.
Lexed Lex(std::string_view text, bool keep_directives);

std::wstring WideFromUtf8(std::string_view text);

}  // namespace ui::script
