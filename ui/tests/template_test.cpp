/*
 * Checks the resource-script reader and what is built from it. Symbol headers resolve expressions
 * and skip include guards. DIALOGEX headers and control statements get their default styles, and
 * malformed scripts report file and line. Image tables keep only bitmap and icon lines. Every
 * shipped template builds a dialog with one child per control, and a broken template fails alone.
 * Dialog units convert through the template font's base units.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ui/backend.h"
#include "ui/dialog.h"
#include "ui/resource_script.h"
#include "ui/resources.h"

namespace {

using namespace ui;

Symbols TestSymbols() {
  // GUARD is defined with no value, IDC_B is an expression on another symbol, and IDD_T carries a
  // trailing comment.
  auto parsed = ParseSymbols(
      "#ifndef GUARD\n#define GUARD\n#define IDD_T 200 // a dialog\n#define IDC_A 1001\n"
      "#define IDC_B (IDC_A + 1)\n#define IDC_STATIC -1\n#endif\n",
      "t.h");
  EXPECT_TRUE(parsed.ok()) << parsed.error.Text();
  return *parsed.value;
}

TEST(ResourceScript, SymbolsResolveExpressionsAndSkipGuards) {
  Symbols s = TestSymbols();
  EXPECT_EQ(s.Lookup("IDC_B"), 1002);
  EXPECT_EQ(s.Lookup("IDC_STATIC"), -1);
  // A define with no value gives no lookup result.
  EXPECT_FALSE(s.Lookup("GUARD"));
}

TEST(ResourceScript, DialogHeaderOptionsAndStatementDefaults) {
  auto parsed = ParseDialog(R"(// comment
#include "resource.h"
IDD_T DIALOGEX 0, 0, 100, 50
STYLE DS_SETFONT | WS_POPUP | WS_CAPTION
CAPTION "Say ""hi"""
FONT 10, "System", 0, 0, 0x0
BEGIN
    LTEXT "Static", IDC_STATIC, 1, 2, 30, 8
    AUTORADIOBUTTON "r", IDC_A, 1, 12, 30, 10, NOT WS_VISIBLE | WS_GROUP
    PUSHBUTTON "全讀取", IDC_B, 1, 24, 30, 10, BS_MULTILINE
    EDITTEXT 1003, 40, 2, 30, 12, ES_PASSWORD | NOT WS_BORDER
    CONTROL "", 1004, "msctls_trackbar32", TBS_BOTH | TBS_NOTICKS, 40, 16, 50, 12
    CONTROL 144, 1005, "Static", SS_BITMAP, 40, 30, 20, 10
END
)",
                            "t.rc", TestSymbols());
  ASSERT_TRUE(parsed.ok()) << parsed.error.Text();
  const DialogTemplate& d = *parsed.value;
  EXPECT_EQ(d.id, 200);
  EXPECT_EQ(d.cx, 100);
  // A doubled quote inside a string reads as one quote.
  EXPECT_EQ(d.caption, L"Say \"hi\"");
  EXPECT_EQ(d.font_face, L"System");
  EXPECT_EQ(d.font_points, 10);
  // The weight field given as 0 reads as 400.
  EXPECT_EQ(d.font_weight, 400);
  EXPECT_EQ(d.style, style::DS_SETFONT | style::WS_POPUP | style::WS_CAPTION);
  ASSERT_EQ(d.controls.size(), 6u);

  const auto& text = d.controls[0];
  EXPECT_EQ(text.kind, ControlKind::Static);
  EXPECT_EQ(text.id, -1);
  // LTEXT with no style gives child, visible, left-aligned and group.
  EXPECT_EQ(text.style, style::WS_CHILD | style::WS_VISIBLE | style::SS_LEFT | style::WS_GROUP);

  const auto& radio = d.controls[1];
  EXPECT_EQ(radio.kind, ControlKind::Radio);
  // NOT WS_VISIBLE removes the visible bit, and the given WS_GROUP drops the default tab stop.
  EXPECT_EQ(radio.style, style::WS_CHILD | style::BS_AUTORADIOBUTTON | style::WS_GROUP);

  EXPECT_EQ(d.controls[2].text, L"全讀取");
  EXPECT_EQ(d.controls[2].id, 1002);
  EXPECT_TRUE(d.controls[2].style & style::BS_MULTILINE);

  const auto& edit = d.controls[3];
  EXPECT_EQ(edit.kind, ControlKind::Edit);
  // NOT WS_BORDER removes the default border, while the edit keeps its tab stop.
  EXPECT_EQ(edit.style, style::WS_CHILD | style::WS_VISIBLE | style::ES_PASSWORD | style::WS_TABSTOP);

  EXPECT_EQ(d.controls[4].kind, ControlKind::Slider);
  EXPECT_EQ(d.controls[4].x, 40);
  EXPECT_EQ(d.controls[4].cy, 12);
  EXPECT_EQ(d.controls[5].kind, ControlKind::Picture);
  // A CONTROL whose text is a number takes that number as its image id.
  EXPECT_EQ(d.controls[5].image_id, 144);
}

TEST(ResourceScript, MalformedScriptsNameFileAndLine) {
  struct Case {
    const char* text;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"IDD_T DIALOGEX 0, 0, 10, 10\nBEGIN\n LTEXT \"a\", IDC_NOPE, 1, 1, 1, 1\nEND\n", 3, "unknown symbol 'IDC_NOPE'"},
      {"IDD_T DIALOGEX 0, 0, 10, 10\nBEGIN\n LTEXT \"a\", IDC_A, 1, 1, 1\nEND\n", 4, "expected ','"},
      {"IDD_T DIALOGEX 0, 0, 10, 10\nBEGIN\n BUTTONX \"a\", IDC_A, 1, 1, 1, 1\nEND\n", 3, "unknown control statement"},
      {"IDD_T DIALOGEX 0, 0, 10, 10\nBEGIN\n CONTROL \"\", 1, \"Weird\", 0, 1, 1, 1, 1\nEND\n", 3, "unknown control class"},
      {"IDD_T DIALOGEX 0, 0, 10, 10\nBEGIN\n LTEXT \"a, IDC_A, 1, 1, 1, 1\nEND\n", 3, "unterminated string"},
      {"IDD_T DIALOGEX 0, 0, 10, 10\nBEGIN\n LTEXT \"a\", IDC_A, 1, 1, 1, 1\n", 4, "missing END"},
      {"IDD_T DIALOGEX 0, 0, 10, 10\nSTYLE WS_NOTHING\nBEGIN\nEND\n", 2, "unknown symbol 'WS_NOTHING'"},
      {"IDD_NONE DIALOGEX 0, 0, 10, 10\nBEGIN\nEND\n", 1, "unknown dialog name"},
      {"// nothing here\n", 2, "no DIALOGEX"},
  };
  for (const Case& c : cases) {
    auto parsed = ParseDialog(c.text, "bad.rc", TestSymbols());
    EXPECT_FALSE(parsed.ok()) << c.text;
    EXPECT_EQ(parsed.error.file, "bad.rc");
    EXPECT_EQ(parsed.error.line, c.line) << c.text << " -> " << parsed.error.Text();
    EXPECT_NE(parsed.error.message.find(c.message), std::string::npos) << parsed.error.Text();
  }
}

TEST(ResourceScript, ImageTableTakesBitmapAndIconLines) {
  // Symbols resolve here too, so IDD_T gives 200. The STRINGTABLE block adds no entry.
  auto parsed = ParseImageTable("#include \"resource.h\"\nIDD_T BITMAP \"b/one.bmp\"\n1001 ICON \"i.ico\"\n"
                                "STRINGTABLE\nBEGIN\n 1 \"x\"\nEND\n",
                                "images.rc", TestSymbols());
  ASSERT_TRUE(parsed.ok()) << parsed.error.Text();
  ASSERT_EQ(parsed.value->size(), 2u);
  EXPECT_EQ((*parsed.value)[0].id, 200);
  EXPECT_EQ((*parsed.value)[0].file, "b/one.bmp");
  EXPECT_EQ((*parsed.value)[1].type, ImageEntry::Type::Icon);
}

TEST(ShippedResources, EveryTemplateLoadsAndBuilds) {
  resources::SetDirectory(VELMORA_SOURCE_RESOURCES);
  // Each load error of the shipped resources fails the test with its file and line.
  for (const auto& e : resources::Errors()) ADD_FAILURE() << e.Text();
  const int expected[] = {102, 153, 166, 169, 171, 172, 173, 174, 175, 176, 177, 178, 181, 182, 183};
  for (int id : expected) {
    const DialogTemplate* t = resources::Dialog(id);
    ASSERT_NE(t, nullptr) << "dialog " << id;
    Dialog dialog(id);
    ASSERT_TRUE(dialog.Create(nullptr)) << dialog.LastError();
    // There is one child per template control, IDC_STATIC ones included. Only positive ids are
    // looked up, since -1 is shared.
    EXPECT_EQ(dialog.Children().size(), t->controls.size()) << t->file;
    for (const ControlTemplate& c : t->controls) {
      if (c.id <= 0) continue;
      EXPECT_NE(dialog.GetDlgItem(c.id), nullptr) << t->file << " control " << c.id;
    }
    dialog.DestroyWindow();
  }
}

class BrokenResources : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps concurrent runs from sharing the directory.
    dir_ = std::filesystem::temp_directory_path() / ("ui-broken-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "dialogs");
    Write("resource.h", "#define IDD_GOOD 300\n#define IDD_BAD 301\n");
    Write("dialogs/good.rc", "IDD_GOOD DIALOGEX 0, 0, 20, 20\nBEGIN\n LTEXT \"x\", 5, 1, 1, 5, 5\nEND\n");
    Write("dialogs/bad.rc", "IDD_BAD DIALOGEX 0, 0, 20, 20\nBEGIN\n LTEXT \"x\", 5, 1, 1, 5, 5\n"
                            " PUSHBUTTON \"y\", 6, 1, 1, 5\nEND\n");
    resources::SetDirectory(dir_);
  }
  void TearDown() override {
    // The shipped directory is restored so later tests see the normal resources.
    resources::SetDirectory(VELMORA_SOURCE_RESOURCES);
    std::filesystem::remove_all(dir_);
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
  std::filesystem::path dir_;
};

TEST_F(BrokenResources, BadTemplateBuildsNothingAndSaysWhere) {
  Dialog bad(301);
  EXPECT_FALSE(bad.Create(nullptr));
  EXPECT_FALSE(bad.IsWindow());
  EXPECT_TRUE(bad.Children().empty());
  EXPECT_NE(bad.LastError().find("bad.rc:5:"), std::string::npos) << bad.LastError();

  Dialog good(300);
  EXPECT_TRUE(good.Create(nullptr)) << good.LastError();
  // The good template still builds, and only the bad file appears among the errors.
  ASSERT_EQ(resources::Errors().size(), 1u);
}

TEST(DialogUnits, ConvertWithTheTemplateFontsBaseUnits) {
  // 6 x 13 base units (an 8-point dialog font): x * 6 / 4, y * 13 / 8, rounded.
  FontMetrics base{6, 13};
  // x: 2*6/4 = 3 and 122*6/4 = 183. y: 34*13/8 = 55.25 gives 55, and 255*13/8 = 414.375 gives 414.
  // Below, 355*6/4 = 532.5 rounds up to 533.
  EXPECT_EQ(DialogUnitsToPixels({2, 34, 122, 255}, base), (Rect{3, 55, 183, 414}));
  EXPECT_EQ(DialogUnitsToPixels({0, 0, 355, 277}, base), (Rect{0, 0, 533, 450}));
  // 7 x 16 (10-point "System"): the progress dialog's bar at (2,12) size 91x8.
  EXPECT_EQ(DialogUnitsToPixels({2, 12, 93, 20}, FontMetrics{7, 16}), (Rect{4, 24, 163, 40}));
}

TEST(DialogUnits, HeadlessBaseUnitsComeFromItsLettersAndChineseTakesTwoColumns) {
  const Font font = Font::Points(L"MS Shell Dlg", 80);
  // The headless backend gives this font 6 x 13 base units.
  const FontMetrics base = DialogBaseUnits(font);
  EXPECT_EQ(base.avg_char_width, 6);
  EXPECT_EQ(base.height, 13);
  Backend& backend = CurrentBackend();
  // Each Chinese character takes two columns, so "速度 (ms)" spans 9 columns against 10 for "Tempo
  // (ms)", one average width less.
  EXPECT_EQ(backend.TextExtent(font, L"速度 (ms)").cx, backend.TextExtent(font, L"Tempo (ms)").cx - base.avg_char_width);
}

}  // namespace
