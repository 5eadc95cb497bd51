// The reader gives every template the style bits the resource compiler gives it:
// a table of statements with the compiler's own results, and, where the
// MinGW-w64 resource compiler is installed, every shipped template compiled by
// it and compared control by control.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ui/resource_script.h"
#include "ui/resources.h"

namespace {

using namespace ui;

Symbols NoSymbols() { return *ParseSymbols("", "none.h").value; }

DialogTemplate Parse(const std::string& text) {
  auto parsed = ParseDialog(text, "t.rc", NoSymbols());
  EXPECT_TRUE(parsed.ok()) << parsed.error.Text();
  return parsed.value.value_or(DialogTemplate{});
}

TEST(ResourceCompilerRules, ControlStatementStyles) {
  struct Case {
    const char* statement;
    Style compiled;
  };
  // Results of the resource compiler for each statement.
  const Case cases[] = {
      {"LTEXT \"a\", 1, 1, 2, 3, 4", 0x50020000},
      {"LTEXT \"a\", 1, 1, 2, 3, 4, SS_NOPREFIX", 0x50000080},  // a given style drops WS_GROUP
      {"RTEXT \"a\", 1, 1, 2, 3, 4, WS_GROUP", 0x50020002},
      {"CTEXT \"a\", 1, 1, 2, 3, 4, WS_DISABLED", 0x58000001},
      {"AUTORADIOBUTTON \"a\", 1, 1, 2, 3, 4", 0x50010009},  // a tab stop by default
      {"AUTORADIOBUTTON \"a\", 1, 1, 2, 3, 4, WS_GROUP", 0x50020009},
      {"RADIOBUTTON \"a\", 1, 1, 2, 3, 4", 0x50010004},
      {"RADIOBUTTON \"a\", 1, 1, 2, 3, 4, NOT WS_VISIBLE", 0x40000004},
      {"PUSHBUTTON \"a\", 1, 1, 2, 3, 4, WS_GROUP", 0x50030000},
      {"DEFPUSHBUTTON \"a\", 1, 1, 2, 3, 4", 0x50010001},
      {"GROUPBOX \"a\", 1, 1, 2, 3, 4, WS_DISABLED", 0x58000007},
      {"AUTOCHECKBOX \"a\", 1, 1, 2, 3, 4, NOT WS_VISIBLE", 0x40010003},
      {"EDITTEXT 1, 1, 2, 3, 4, ES_RIGHT", 0x50810002},
      {"COMBOBOX 1, 1, 2, 3, 4", 0x50010001},
      {"COMBOBOX 1, 1, 2, 3, 4, CBS_DROPDOWN", 0x50000002},  // no CBS_SIMPLE turning it into a list
      {"COMBOBOX 1, 1, 2, 3, 4, WS_VSCROLL", 0x50200000},
      {"LISTBOX 1, 1, 2, 3, 4, WS_DISABLED", 0x58800001},
      {"CONTROL \"\", 1, \"Button\", NOT WS_VISIBLE, 1, 2, 3, 4", 0x40000000},
  };
  for (const Case& c : cases) {
    DialogTemplate d = Parse(std::string("1 DIALOGEX 0, 0, 9, 9\nBEGIN\n") + c.statement + "\nEND\n");
    ASSERT_EQ(d.controls.size(), 1u) << c.statement;
    EXPECT_EQ(d.controls[0].style, c.compiled) << std::hex << c.statement << " gave 0x" << d.controls[0].style;
  }
}

TEST(ResourceCompilerRules, DialogStyles) {
  struct Case {
    const char* options;
    Style compiled;
  };
  const Case cases[] = {
      {"", 0x80880000},                            // WS_POPUP | WS_BORDER | WS_SYSMENU
      {"STYLE WS_CHILD\nFONT 8, \"X\"\n", 0x40000040},  // FONT implies DS_SETFONT
      {"FONT 8, \"X\"\nSTYLE WS_CHILD\n", 0x40000040},  // whichever comes first
      {"FONT 8, \"X\"\n", 0x80880040},                 // added to the default style too
  };
  for (const Case& c : cases) {
    DialogTemplate d = Parse(std::string("1 DIALOGEX 0, 0, 9, 9\n") + c.options + "BEGIN\nEND\n");
    EXPECT_EQ(d.style, c.compiled) << std::hex << c.options << " gave 0x" << d.style;
  }
}

// ---- Shipped templates against the MinGW-w64 resource compiler ------------

// The dialog resources of a compiled .res file, in DLGTEMPLATEEX form.
struct CompiledControl {
  int id;
  Style style;
};
struct CompiledDialog {
  int id = 0;
  Style style = 0;
  std::vector<CompiledControl> controls;
};

class ResReader {
 public:
  explicit ResReader(std::vector<std::uint8_t> bytes) : b_(std::move(bytes)) {}

  std::vector<CompiledDialog> Dialogs() {
    std::vector<CompiledDialog> out;
    while (pos_ + 8 <= b_.size()) {
      std::size_t start = pos_;
      std::uint32_t data_size = U32(), header_size = U32();
      int type = NameOrId(), name = NameOrId();
      std::size_t data = start + header_size;
      if (type == 5) out.push_back(Dialog(data, name));
      pos_ = Align(data + data_size);
    }
    return out;
  }

 private:
  CompiledDialog Dialog(std::size_t at, int id) {
    pos_ = at;
    CompiledDialog d;
    d.id = id;
    pos_ += 4 + 4 + 4;  // version and signature, help id, extended style
    d.style = U32();
    int count = U16();
    pos_ += 8;  // x, y, cx, cy
    NameOrId(), NameOrId(), NameOrId();  // menu, class, caption
    if (d.style & (style::DS_SETFONT | style::DS_FIXEDSYS)) {
      pos_ += 6;
      NameOrId();
    }
    for (int i = 0; i < count; ++i) {
      pos_ = Align(pos_);
      pos_ += 8;  // help id, extended style
      Style s = U32();
      pos_ += 8;
      int control_id = static_cast<std::int32_t>(U32());
      NameOrId(), NameOrId();  // class, text
      pos_ += 2 + U16At(pos_);
      d.controls.push_back({control_id, s});
    }
    return d;
  }

  static std::size_t Align(std::size_t p) { return (p + 3) & ~std::size_t{3}; }
  int U16At(std::size_t p) const { return p + 2 <= b_.size() ? b_[p] | b_[p + 1] << 8 : 0; }
  int U16() {
    int v = U16At(pos_);
    pos_ += 2;
    return v;
  }
  std::uint32_t U32() {
    std::uint32_t lo = U16();
    return lo | static_cast<std::uint32_t>(U16()) << 16;
  }
  // An ordinal (0xFFFF, id) gives the id; a zero-terminated UTF-16 name gives -1.
  int NameOrId() {
    if (U16At(pos_) == 0xFFFF) {
      pos_ += 2;
      return U16();
    }
    while (pos_ < b_.size() && U16() != 0) {
    }
    return -1;
  }

  std::vector<std::uint8_t> b_;
  std::size_t pos_ = 0;
};

TEST(ResourceCompilerRules, ShippedTemplatesMatchTheCompiler) {
#ifndef VELMORA_WINDRES
  GTEST_SKIP() << "the MinGW-w64 resource compiler (x86_64-w64-mingw32-windres) is not installed";
#else
  namespace fs = std::filesystem;
  resources::SetDirectory(VELMORA_SOURCE_RESOURCES);
  fs::path out = fs::temp_directory_path() / ("ui-windres-" + std::to_string(::getpid()) + ".res");
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(VELMORA_SOURCE_RESOURCES) / "dialogs")) {
    std::string command = std::string("cd '") + entry.path().parent_path().string() + "' && " + VELMORA_WINDRES +
                          " -O res -i '" + entry.path().filename().string() + "' -o '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(out, std::ios::binary);
    auto dialogs = ResReader({std::istreambuf_iterator<char>(in), {}}).Dialogs();
    ASSERT_EQ(dialogs.size(), 1u) << entry.path();
    const CompiledDialog& compiled = dialogs[0];
    const DialogTemplate* read = resources::Dialog(compiled.id);
    ASSERT_NE(read, nullptr) << entry.path();
    EXPECT_EQ(read->style, compiled.style) << entry.path();
    ASSERT_EQ(read->controls.size(), compiled.controls.size()) << entry.path();
    for (std::size_t i = 0; i < compiled.controls.size(); ++i) {
      EXPECT_EQ(read->controls[i].id, compiled.controls[i].id) << entry.path() << " control " << i;
      EXPECT_EQ(read->controls[i].style, compiled.controls[i].style)
          << std::hex << entry.path() << " line " << std::dec << read->controls[i].line;
    }
    ++checked;
  }
  fs::remove(out);
  EXPECT_GT(checked, 0);
#endif
}

}  // namespace
