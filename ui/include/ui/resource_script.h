// Dialog templates and image tables in the resource-script (DIALOGEX) syntax,
// with ids and styles resolved from a header of #defines.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/styles.h"

namespace ui {

enum class ControlKind {
  Static, Picture, Button, CheckBox, Radio, GroupBox, Edit, ComboBox, ListBox, ListView, Slider, ProgressBar
};

struct ControlTemplate {
  ControlKind kind = ControlKind::Static;
  std::string class_name;
  std::wstring text;
  std::optional<int> image_id;  // text given as a resource id (pictures)
  int id = 0;
  Style style = 0;
  Style ex_style = 0;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  int line = 0;
};

struct DialogTemplate {
  std::string name;
  int id = 0;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  Style style = 0;
  Style ex_style = 0;
  std::wstring caption;
  std::wstring font_face = L"MS Shell Dlg";
  int font_points = 8;
  int font_weight = 400;
  std::vector<ControlTemplate> controls;
  std::string file;
};

struct ImageEntry {
  enum class Type { Bitmap, Icon } type = Type::Bitmap;
  int id = 0;
  std::string file;  // relative to the script's folder
};

// Symbols from #define lines: NAME value (numbers, other symbols, (..), |, +, -).
class Symbols {
 public:
  void Define(std::string name, long value) { values_[std::move(name)] = value; }
  std::optional<long> Lookup(const std::string& name) const;
  std::size_t size() const { return values_.size(); }

 private:
  std::map<std::string, long> values_;
};

// "file:line: message"
struct ParseError {
  std::string file;
  int line = 0;
  std::string message;
  std::string Text() const { return file + ":" + std::to_string(line) + ": " + message; }
};

template <class T>
struct Parsed {
  std::optional<T> value;
  ParseError error;
  bool ok() const { return value.has_value(); }
};

Parsed<Symbols> ParseSymbols(std::string_view text, const std::string& file);
// One dialog per script. Any error yields no template at all.
Parsed<DialogTemplate> ParseDialog(std::string_view text, const std::string& file, const Symbols& symbols);
// "ID BITMAP "file"" and "ID ICON "file"" lines; other statements are skipped.
Parsed<std::vector<ImageEntry>> ParseImageTable(std::string_view text, const std::string& file,
                                                const Symbols& symbols);

}  // namespace ui
