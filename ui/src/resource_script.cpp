/*
 * Parses resource-script text in three separate ways: #define lines into a symbol table, one
 * DIALOG or DIALOGEX block into a dialog template, and BITMAP and ICON lines into an image table.
 * Each entry point lexes the text with script::Lex and returns lexer errors first. The define and
 * dialog parsers then walk the tokens with a Cursor that throws Failure on any mismatch, and the
 * entry points turn that into a ParseError carrying the file and line. Number expressions resolve
 * identifiers through the given Symbols first and then through style names, so symbols have to be
 * parsed before the dialogs and image tables that use them.
 */
#include "ui/resource_script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>

#include "script_lexer.h"

namespace ui {

using script::Token;
using script::TokenKind;

std::optional<long> Symbols::Lookup(const std::string& name) const {
  auto it = values_.find(name);
  // An undefined name gives nullopt, not 0, so callers can tell it apart from a value of zero.
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

namespace {

struct Failure : std::runtime_error {
  // Carries the source line to the entry points, which catch every Failure and return it as a
  // ParseError.
  Failure(int line, const std::string& message) : std::runtime_error(message), line(line) {}
  int line;
};

// Walks a token list; every read past a mismatch throws Failure with the line.
class Cursor {
 public:
  Cursor(const std::vector<Token>& tokens, const Symbols& symbols) : tokens_(tokens), symbols_(symbols) {}

  const Token& Peek() const { return tokens_[pos_]; }
  // The list must end in an End token. Next stays on the last token instead of moving past it, so
  // repeated reads at the end keep returning End.
  const Token& Next() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }
  bool AtEnd() const { return Peek().kind == TokenKind::End; }
  bool IsPunct(std::string_view p) const { return Peek().kind == TokenKind::Punct && Peek().text == p; }
  bool IsWord(std::string_view w) const { return Peek().kind == TokenKind::Identifier && Peek().text == w; }

  bool TakePunct(std::string_view p) {
    if (!IsPunct(p)) return false;
    Next();
    return true;
  }
  void ExpectPunct(std::string_view p, std::string_view what) {
    if (!TakePunct(p)) Fail("expected '" + std::string(p) + "' " + std::string(what));
  }
  std::string ExpectString(std::string_view what) {
    if (Peek().kind != TokenKind::String) Fail("expected a quoted " + std::string(what));
    return Next().text;
  }
  [[noreturn]] void Fail(const std::string& message) const {
    // Names the token where parsing stopped, and a newline token reads as "end of line": for
    // example "expected ',' between numbers near 'x'".
    throw Failure(Peek().line, message + (AtEnd() ? " at end of file" : " near '" + Describe(Peek()) + "'"));
  }

  // Numbers: + - | and unary minus over numbers and symbols.
  long Number(std::string_view what) {
    // The three operators have equal precedence and apply left to right: 1 + 2 | 4 gives 7, and 8
    // - 2 - 1 gives 5.
    long value = Term(what);
    for (;;) {
      if (TakePunct("+")) value += Term(what);
      else if (TakePunct("-")) value -= Term(what);
      else if (TakePunct("|")) value |= Term(what);
      else return value;
    }
  }

  // Styles: each term adds its bits to the default, NOT term removes them.
  Style StyleBits(Style base) {
    // Terms apply in order, so a later term can re-add bits that a NOT removed. With base
    // WS_CHILD|WS_VISIBLE, "NOT WS_VISIBLE | WS_BORDER" gives WS_CHILD|WS_BORDER.
    do {
      if (IsWord("NOT")) {
        Next();
        base &= ~static_cast<Style>(Term("style"));
      } else {
        base |= static_cast<Style>(Term("style"));
      }
    } while (TakePunct("|") || TakePunct("+"));
    return base;
  }

 private:
  long Term(std::string_view what) {
    // Unary minus can repeat, and parentheses nest a full Number expression.
    if (TakePunct("-")) return -Term(what);
    if (TakePunct("(")) {
      long v = Number(what);
      ExpectPunct(")", "to close '('");
      return v;
    }
    const Token& t = Peek();
    if (t.kind == TokenKind::Number) return Next().number;
    if (t.kind == TokenKind::Identifier) {
      // A defined symbol wins over a style name with the same spelling.
      if (auto v = symbols_.Lookup(t.text)) {
        Next();
        return *v;
      }
      if (auto v = StyleByName(t.text)) {
        Next();
        return static_cast<long>(*v);
      }
      throw Failure(t.line, "unknown symbol '" + t.text + "'");
    }
    // Fail throws, so control never reaches the end of the function.
    Fail("expected " + std::string(what));
  }

  static std::string Describe(const Token& t) { return t.text == "\n" ? "end of line" : t.text; }

  const std::vector<Token>& tokens_;
  const Symbols& symbols_;
  std::size_t pos_ = 0;
};

template <class T>
Parsed<T> Failed(const std::string& file, int line, const std::string& message) {
  // The value stays default-constructed; only error is set.
  Parsed<T> out;
  out.error = ParseError{file, line, message};
  return out;
}

constexpr Style kChildVisible = style::WS_CHILD | style::WS_VISIBLE;

struct Statement {
  std::string_view keyword;
  std::string_view class_name;
  Style default_style;  // when the statement gives no style
  Style base_style;     // what a given style is added to
  bool has_text;
};

// Statement forms with the bits the resource compiler gives them: a statement
// without a style gets its default; a given style replaces the default and
// keeps only the base, so "LTEXT ..., SS_NOPREFIX" has no WS_GROUP and
// "COMBOBOX ..., CBS_DROPDOWN" stays a drop-down.
constexpr auto kStatements = std::to_array<Statement>({
    {"LTEXT", "Static", style::SS_LEFT | style::WS_GROUP, style::SS_LEFT, true},
    {"RTEXT", "Static", style::SS_RIGHT | style::WS_GROUP, style::SS_RIGHT, true},
    {"CTEXT", "Static", style::SS_CENTER | style::WS_GROUP, style::SS_CENTER, true},
    {"PUSHBUTTON", "Button", style::BS_PUSHBUTTON | style::WS_TABSTOP, style::BS_PUSHBUTTON | style::WS_TABSTOP, true},
    {"DEFPUSHBUTTON", "Button", style::BS_DEFPUSHBUTTON | style::WS_TABSTOP,
     style::BS_DEFPUSHBUTTON | style::WS_TABSTOP, true},
    {"GROUPBOX", "Button", style::BS_GROUPBOX, style::BS_GROUPBOX, true},
    {"AUTORADIOBUTTON", "Button", style::BS_AUTORADIOBUTTON | style::WS_TABSTOP, style::BS_AUTORADIOBUTTON, true},
    {"RADIOBUTTON", "Button", style::BS_RADIOBUTTON | style::WS_TABSTOP, style::BS_RADIOBUTTON, true},
    {"AUTOCHECKBOX", "Button", style::BS_AUTOCHECKBOX | style::WS_TABSTOP, style::BS_AUTOCHECKBOX | style::WS_TABSTOP,
     true},
    {"CHECKBOX", "Button", style::BS_CHECKBOX | style::WS_TABSTOP, style::BS_CHECKBOX | style::WS_TABSTOP, true},
    {"EDITTEXT", "Edit", style::ES_LEFT | style::WS_BORDER | style::WS_TABSTOP,
     style::ES_LEFT | style::WS_BORDER | style::WS_TABSTOP, false},
    {"COMBOBOX", "ComboBox", style::CBS_SIMPLE | style::WS_TABSTOP, 0, false},
    {"LISTBOX", "ListBox", style::LBS_NOTIFY | style::WS_BORDER, style::LBS_NOTIFY | style::WS_BORDER, false},
});

// Class names match case-insensitively. A Button's kind comes from its BS type bits, so a CONTROL
// of class "Button" with BS_AUTOCHECKBOX is a CheckBox. A Static with SS_BITMAP or SS_ICON is a
// Picture. Unknown classes give nullopt, which ReadControl reports as an error.
std::optional<ControlKind> KindOf(std::string class_name, Style s) {
  std::transform(class_name.begin(), class_name.end(), class_name.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  if (class_name == "button") {
    switch (s & style::BS_TYPEMASK) {
      case style::BS_GROUPBOX: return ControlKind::GroupBox;
      case style::BS_CHECKBOX: case style::BS_AUTOCHECKBOX: case style::BS_3STATE: case style::BS_AUTO3STATE:
        return ControlKind::CheckBox;
      case style::BS_RADIOBUTTON: case style::BS_AUTORADIOBUTTON: return ControlKind::Radio;
      default: return ControlKind::Button;
    }
  }
  if (class_name == "static") {
    Style type = s & style::SS_TYPEMASK;
    return type == style::SS_BITMAP || type == style::SS_ICON ? ControlKind::Picture : ControlKind::Static;
  }
  if (class_name == "edit") return ControlKind::Edit;
  if (class_name == "combobox") return ControlKind::ComboBox;
  if (class_name == "listbox") return ControlKind::ListBox;
  if (class_name == "syslistview32") return ControlKind::ListView;
  if (class_name == "msctls_trackbar32") return ControlKind::Slider;
  if (class_name == "msctls_progress32") return ControlKind::ProgressBar;
  return std::nullopt;
}

class DialogParser {
 public:
  DialogParser(Cursor& in, const Symbols& symbols) : in_(in), symbols_(symbols) {}

  // Expects exactly one dialog: optional LANGUAGE lines, then a name (identifier or number),
  // DIALOGEX or DIALOG, x, y, cx, cy, an optional help id that is read and dropped, the options,
  // and a body in braces or BEGIN/END. After it only LANGUAGE lines may follow.
  DialogTemplate Run() {
    DialogTemplate d;
    SkipLanguage();
    if (in_.AtEnd()) in_.Fail("no DIALOGEX in the file");
    const Token& name = in_.Next();
    if (name.kind != TokenKind::Identifier && name.kind != TokenKind::Number)
      throw Failure(name.line, "expected a dialog name, found '" + name.text + "'");
    d.name = name.text;
    if (!in_.IsWord("DIALOGEX") && !in_.IsWord("DIALOG")) in_.Fail("expected DIALOGEX after '" + d.name + "'");
    in_.Next();
    // A numeric name is the id itself; an identifier must be a defined symbol.
    d.id = name.kind == TokenKind::Number ? static_cast<int>(name.number) : ResolveName(name);
    d.x = Coord(), d.y = NextCoord(), d.cx = NextCoord(), d.cy = NextCoord();
    if (in_.TakePunct(",")) in_.Number("help id");
    ReadOptions(d);
    if (!in_.TakePunct("{")) {
      if (!in_.IsWord("BEGIN")) in_.Fail("expected BEGIN");
      in_.Next();
    }
    // Either closer ends the body, whichever opener began it.
    while (!in_.TakePunct("}")) {
      if (in_.IsWord("END")) {
        in_.Next();
        break;
      }
      if (in_.AtEnd()) in_.Fail("missing END");
      d.controls.push_back(ReadControl());
    }
    SkipLanguage();
    if (!in_.AtEnd()) in_.Fail("unexpected text after the dialog");
    return d;
  }

 private:
  void SkipLanguage() {
    while (in_.IsWord("LANGUAGE")) {
      in_.Next();
      in_.Number("language");
      in_.ExpectPunct(",", "between language and sub-language");
      in_.Number("sub-language");
    }
  }

  int ResolveName(const Token& name) {
    if (auto v = symbols_.Lookup(name.text)) return static_cast<int>(*v);
    throw Failure(name.line, "unknown dialog name '" + name.text + "'");
  }

  int Coord() { return static_cast<int>(in_.Number("a number")); }
  int NextCoord() {
    in_.ExpectPunct(",", "between numbers");
    return Coord();
  }

  void ReadOptions(DialogTemplate& d) {
    // Applies when no STYLE is given. A STYLE replaces these bits entirely and adds nothing to
    // them.
    d.style = style::WS_POPUP | style::WS_BORDER | style::WS_SYSMENU;
    bool font = false;  // a FONT implies DS_SETFONT, before or after STYLE
    for (;;) {
      if (in_.IsWord("STYLE")) {
        in_.Next();
        d.style = in_.StyleBits(0);
      } else if (in_.IsWord("EXSTYLE")) {
        in_.Next();
        d.ex_style = in_.StyleBits(0);
      } else if (in_.IsWord("CAPTION")) {
        in_.Next();
        d.caption = script::WideFromUtf8(in_.ExpectString("caption"));
      } else if (in_.IsWord("FONT")) {
        in_.Next();
        d.font_points = Coord();
        in_.ExpectPunct(",", "after the font size");
        d.font_face = script::WideFromUtf8(in_.ExpectString("font face"));
        font = true;
        if (in_.TakePunct(",")) {
          int weight = Coord();
          // Weight 0 means normal (400). Any further font attributes are read and ignored.
          d.font_weight = weight == 0 ? 400 : weight;
        }
        while (in_.TakePunct(",")) in_.Number("font attribute");
      } else if (in_.IsWord("MENU") || in_.IsWord("CLASS")) {
        // MENU and CLASS each take one argument, which is skipped without checking.
        in_.Next();
        in_.Next();
      } else if (in_.IsWord("LANGUAGE")) {
        SkipLanguage();
      } else {
        // Added after all options are read, so DS_SETFONT survives a STYLE that comes after FONT.
        if (font) d.style |= style::DS_SETFONT;
        return;
      }
    }
  }

  ControlTemplate ReadControl() {
    const Token& keyword = in_.Next();
    ControlTemplate c;
    c.line = keyword.line;
    if (keyword.kind != TokenKind::Identifier) throw Failure(keyword.line, "expected a control statement");
    // CONTROL reads text, id, class, style, x, y, cx, cy and an optional exstyle. Its style is
    // added to WS_CHILD|WS_VISIBLE.
    if (keyword.text == "CONTROL") {
      ReadText(c);
      in_.ExpectPunct(",", "after the text");
      c.id = static_cast<int>(in_.Number("control id"));
      in_.ExpectPunct(",", "after the id");
      c.class_name = in_.ExpectString("class name");
      in_.ExpectPunct(",", "after the class");
      c.style = in_.StyleBits(kChildVisible);
      ReadRect(c);
      if (in_.TakePunct(",")) c.ex_style = in_.StyleBits(0);
    } else if (keyword.text == "ICON") {
      ReadText(c);
      in_.ExpectPunct(",", "after the icon");
      c.id = static_cast<int>(in_.Number("control id"));
      c.class_name = "Static";
      // ICON reads text, id, x, y, then optionally cx, cy, style and exstyle. A given style adds
      // to SS_ICON and does not replace it.
      c.x = NextCoord(), c.y = NextCoord();
      c.style = kChildVisible | style::SS_ICON;
      if (in_.TakePunct(",")) {
        c.cx = Coord(), c.cy = NextCoord();
        if (in_.TakePunct(",")) c.style = in_.StyleBits(c.style);
        if (in_.TakePunct(",")) c.ex_style = in_.StyleBits(0);
      }
    } else {
      auto st = std::find_if(kStatements.begin(), kStatements.end(),
                             [&](const Statement& s) { return s.keyword == keyword.text; });
      if (st == kStatements.end()) throw Failure(keyword.line, "unknown control statement '" + keyword.text + "'");
      // Statements from the table read text first only when has_text is set, so EDITTEXT, COMBOBOX
      // and LISTBOX begin with the id.
      if (st->has_text) {
        ReadText(c);
        in_.ExpectPunct(",", "after the text");
      }
      c.class_name = std::string(st->class_name);
      c.id = static_cast<int>(in_.Number("control id"));
      ReadRect(c);
      // "LTEXT "Name", 100, 7, 7, 40, 8" gets WS_CHILD|WS_VISIBLE|SS_LEFT|WS_GROUP. Adding ",
      // SS_NOPREFIX" gives WS_CHILD|WS_VISIBLE|SS_LEFT|SS_NOPREFIX.
      c.style = kChildVisible | st->default_style;
      if (in_.TakePunct(",")) c.style = in_.StyleBits(kChildVisible | st->base_style);
      if (in_.TakePunct(",")) c.ex_style = in_.StyleBits(0);
    }
    // The kind comes from the final style, so a style given in the script can turn a button
    // statement into a checkbox or radio.
    auto kind = KindOf(c.class_name, c.style);
    if (!kind) throw Failure(c.line, "unknown control class '" + c.class_name + "'");
    c.kind = *kind;
    return c;
  }

  void ReadText(ControlTemplate& c) {
    // Text that is not a string is a number expression taken as an image resource id, and text
    // stays empty.
    if (in_.Peek().kind == TokenKind::String) c.text = script::WideFromUtf8(in_.Next().text);
    else c.image_id = static_cast<int>(in_.Number("text or resource id"));
  }

  void ReadRect(ControlTemplate& c) {
    in_.ExpectPunct(",", "before the position");
    c.x = Coord(), c.y = NextCoord(), c.cx = NextCoord(), c.cy = NextCoord();
  }

 private:
  Cursor& in_;
  const Symbols& symbols_;
};

}  // namespace

Parsed<Symbols> ParseSymbols(std::string_view text, const std::string& file) {
  auto lexed = script::Lex(text, true);
  if (!lexed.error.empty()) return Failed<Symbols>(file, lexed.error_line, lexed.error);
  Symbols symbols;
  const auto& t = lexed.tokens;
  // Only "# define name" sequences are used; all other tokens are skipped. Each value is parsed
  // over the symbols defined so far, so a define may use earlier defines but not later ones.
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (!(t[i].text == "#" && i + 2 < t.size() && t[i + 1].text == "define" &&
          t[i + 2].kind == TokenKind::Identifier))
      continue;
    std::string name = t[i + 2].text;
    std::vector<Token> value;
    for (i += 3; i < t.size() && t[i].text != "\n" && t[i].kind != TokenKind::End; ++i) value.push_back(t[i]);
    if (value.empty()) continue;  // include guards
    int line = value.front().line;
    // Cursor needs a closing End token. Giving it the value's line makes errors point at this
    // define.
    value.push_back(Token{TokenKind::End, "", 0, line});
    try {
      Cursor c(value, symbols);
      long v = c.Number("a value");
      // Tokens left after the number, such as a second value, make the parse fail rather than
      // being ignored.
      if (!c.AtEnd()) c.Fail("unexpected text in #define " + name);
      symbols.Define(name, v);
    } catch (const Failure& f) {
      return Failed<Symbols>(file, f.line, f.what());
    }
  }
  return {std::move(symbols), {}};
}

Parsed<DialogTemplate> ParseDialog(std::string_view text, const std::string& file, const Symbols& symbols) {
  auto lexed = script::Lex(text, false);
  if (!lexed.error.empty()) return Failed<DialogTemplate>(file, lexed.error_line, lexed.error);
  try {
    Cursor in(lexed.tokens, symbols);
    // Run consumes the whole token list, so the text must hold a single dialog.
    DialogTemplate d = DialogParser(in, symbols).Run();
    d.file = file;
    return {std::move(d), {}};
  } catch (const Failure& f) {
    return Failed<DialogTemplate>(file, f.line, f.what());
  }
}

Parsed<std::vector<ImageEntry>> ParseImageTable(std::string_view text, const std::string& file,
                                                const Symbols& symbols) {
  auto lexed = script::Lex(text, false);
  if (!lexed.error.empty()) return Failed<std::vector<ImageEntry>>(file, lexed.error_line, lexed.error);
  std::vector<ImageEntry> entries;
  const auto& t = lexed.tokens;
  // Looks for any "id BITMAP|ICON "file"" triple whose id and keyword share a line; anything else
  // is skipped without error. A numeric id is used as it stands, and an identifier must be a
  // defined symbol or the whole parse fails.
  for (std::size_t i = 0; i + 2 < t.size(); ++i) {
    bool bitmap = t[i + 1].text == "BITMAP", icon = t[i + 1].text == "ICON";
    if (!(bitmap || icon) || t[i + 2].kind != TokenKind::String || t[i].line != t[i + 1].line) continue;
    long id = t[i].number;
    if (t[i].kind == TokenKind::Identifier) {
      auto v = symbols.Lookup(t[i].text);
      if (!v) return Failed<std::vector<ImageEntry>>(file, t[i].line, "unknown symbol '" + t[i].text + "'");
      id = *v;
    } else if (t[i].kind != TokenKind::Number) {
      continue;
    }
    entries.push_back({bitmap ? ImageEntry::Type::Bitmap : ImageEntry::Type::Icon, static_cast<int>(id), t[i + 2].text});
  }
  return {std::move(entries), {}};
}

}  // namespace ui
