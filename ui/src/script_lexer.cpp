/*
 * Turns resource-script and header text into tokens, each carrying its line number. Lex drives one
 * Lexer pass, which walks the text once and skips whitespace and comments. Unless directives are
 * kept, it also skips lines that start with '#'. The pass produces identifiers, numbers, decoded
 * strings and single-character punctuation, ending with an End token. The first error stops the
 * pass and is returned with its line and the tokens read so far. WideFromUtf8 widens UTF-8 text
 * byte sequence by byte sequence for display.
 */
#include "script_lexer.h"

#include <cctype>

namespace ui::script {

namespace {

bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

class Lexer {
 public:
  Lexer(std::string_view text, bool keep_directives) : text_(text), keep_directives_(keep_directives) {
    // Drops these three leading bytes when present, so they are not rejected as unexpected
    // characters.
    if (text_.starts_with("\xEF\xBB\xBF")) text_.remove_prefix(3);
  }

  Lexed Run() {
    Lexed out;
    // True until the first token on a line. This lets '#' open a directive only as the line's
    // first token; a comment before it still counts as line start.
    bool line_start = true;
    while (pos_ < text_.size()) {
      char c = text_[pos_];
      // A newline always advances line_. In directive mode it also becomes a "\n" token, so the
      // caller can see where each directive ends.
      if (c == '\n') {
        if (keep_directives_) out.tokens.push_back({TokenKind::Punct, "\n", 0, line_});
        ++line_;
        ++pos_;
        line_start = true;
        continue;
      }
      if (std::isspace(static_cast<unsigned char>(c))) {
        ++pos_;
        continue;
      }
      if (c == '/' && Peek(1) == '/') {
        SkipToLineEnd();
        continue;
      }
      if (c == '/' && Peek(1) == '*') {
        if (!SkipBlockComment()) return Fail(out, "unterminated comment");
        continue;
      }
      if (c == '#' && line_start && !keep_directives_) {
        SkipToLineEnd();
        continue;
      }
      line_start = false;
      // An L or l directly before a quote marks a wide string; the prefix is skipped and the text
      // is read like any other string.
      if (c == '"' || ((c == 'L' || c == 'l') && Peek(1) == '"')) {
        if (c != '"') ++pos_;
        Token t{TokenKind::String, "", 0, line_};
        if (!ReadString(t.text)) return Fail(out, "unterminated string");
        out.tokens.push_back(std::move(t));
      } else if (std::isdigit(static_cast<unsigned char>(c))) {
        Token t{TokenKind::Number, "", 0, line_};
        std::size_t start = pos_;
        while (pos_ < text_.size() && std::isalnum(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        t.text = std::string(text_.substr(start, pos_ - start));
        if (!ParseNumber(t.text, t.number)) return Fail(out, "bad number '" + t.text + "'");
        out.tokens.push_back(std::move(t));
      } else if (IsIdentStart(c)) {
        std::size_t start = pos_;
        while (pos_ < text_.size() && IsIdentChar(text_[pos_])) ++pos_;
        out.tokens.push_back({TokenKind::Identifier, std::string(text_.substr(start, pos_ - start)), 0, line_});
      } else if (std::string_view(",|+-(){}#").find(c) != std::string_view::npos) {
        out.tokens.push_back({TokenKind::Punct, std::string(1, c), 0, line_});
        ++pos_;
      } else {
        return Fail(out, std::string("unexpected character '") + c + "'");
      }
    }
    // The End token lets parsers look ahead without bounds checks; it is added only on success.
    out.tokens.push_back({TokenKind::End, "", 0, line_});
    return out;
  }

 private:
  // Returns '\0' past the end, so two-character checks need no length test of their own.
  char Peek(std::size_t ahead) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }

  void SkipToLineEnd() {
    while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
  }

  // Counts newlines inside the comment so later line numbers stay right. Returns false when the
  // text ends before the closing marker.
  bool SkipBlockComment() {
    pos_ += 2;
    while (pos_ + 1 < text_.size() && !(text_[pos_] == '*' && text_[pos_ + 1] == '/')) {
      if (text_[pos_] == '\n') ++line_;
      ++pos_;
    }
    if (pos_ + 1 >= text_.size()) return false;
    pos_ += 2;
    return true;
  }

  // Quotes inside are doubled (""); backslash escapes \n \t \r \\ \" \0.
  bool ReadString(std::string& out) {
    // Skips the opening quote; the caller has already stepped over any L prefix.
    ++pos_;
    while (pos_ < text_.size()) {
      char c = text_[pos_++];
      // A string may not span lines, so a raw newline counts as unterminated.
      if (c == '\n') return false;
      if (c == '"') {
        if (Peek(0) == '"') {
          out += '"';
          ++pos_;
          continue;
        }
        return true;
      }
      if (c == '\\' && pos_ < text_.size()) {
        char e = text_[pos_++];
        switch (e) {
          case 'n': out += '\n'; break;
          case 't': out += '\t'; break;
          case 'r': out += '\r'; break;
          case '0': out += '\0'; break;
          default: out += e; break;
        }
        continue;
      }
      out += c;
    }
    return false;
  }

  // Strips trailing L/l/U/u suffixes, then reads hex after "0x" and decimal otherwise. For
  // example, "0x1FL" becomes "0x1F", and the hex digits 1 and 15 give 31. Letters in a decimal
  // number map to 10 or more and fail the base check, as does a bare "0x".
  static bool ParseNumber(std::string text, long& value) {
    while (!text.empty() && (text.back() == 'L' || text.back() == 'l' || text.back() == 'U' || text.back() == 'u'))
      text.pop_back();
    int base = 10;
    std::size_t start = 0;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
      base = 16;
      start = 2;
    }
    if (start >= text.size()) return false;
    unsigned long v = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
      int d = std::isdigit(static_cast<unsigned char>(text[i])) ? text[i] - '0'
              : std::isxdigit(static_cast<unsigned char>(text[i]))
                  ? std::tolower(static_cast<unsigned char>(text[i])) - 'a' + 10
                  : 99;
      if (d >= base) return false;
      v = v * base + d;
    }
    value = static_cast<long>(v);
    return true;
  }

  // Keeps the tokens already read and records the line reached.
  Lexed& Fail(Lexed& out, std::string message) {
    out.error = std::move(message);
    out.error_line = line_;
    return out;
  }

  std::string_view text_;
  bool keep_directives_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

Lexed Lex(std::string_view text, bool keep_directives) { return Lexer(text, keep_directives).Run(); }

// The lead byte sets how many continuation bytes follow and how many of its own bits count. For
// example, 0xC3 0xA9 gives extra 1 and 0xC3 & 0x1F = 0x03, then (0x03 << 6) | 0x29 = 0xE9. A
// sequence cut short by the end of text keeps the bits read so far.
std::wstring WideFromUtf8(std::string_view text) {
  std::wstring out;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    ++i;
    for (int k = 0; k < extra && i < text.size(); ++k, ++i) cp = (cp << 6) | (text[i] & 0x3F);
    out += static_cast<wchar_t>(cp);
  }
  return out;
}

}  // namespace ui::script
