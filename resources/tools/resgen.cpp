// velmora_resgen <resources folder>
// Draws every bitmap and icon of the resource table, writes them under the
// given folder together with images.rc and main.bmp. Run it after changing a
// picture and commit what it writes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QGuiApplication>

#include "artwork.h"
#include "image_files.h"

namespace {

struct BitmapResource {
  std::string symbol;
  std::string file;  // relative to the resources folder
  QImage image;
};

// Unlike a bitmap, an icon keeps its paint function, so it can be rendered at both 32 and 16
// pixels.
struct IconResource {
  std::string symbol;
  std::string file;
  resgen::IconPainter paint;
};

std::vector<BitmapResource> Bitmaps() {
  using resgen::Split;
  std::vector<BitmapResource> list;
  for (int digit = 1; digit <= 9; ++digit) {
    const std::string n = std::to_string(digit);
    list.push_back({"IDB_DISPLAY" + n, "bitmaps/display" + n + ".bmp", resgen::DisplayBadge(digit)});
  }
  // NONE is drawn as a single column.
  struct Layout { const char* name; Split split; int parts; };
  for (const Layout& l : {Layout{"4COLUMNS", Split::Columns, 4}, {"3COLUMNS", Split::Columns, 3},
                          {"2COLUMNS", Split::Columns, 2}, {"4ROWS", Split::Rows, 4},
                          {"3ROWS", Split::Rows, 3}, {"2ROWS", Split::Rows, 2},
                          {"GRID", Split::Grid, 4}, {"NONE", Split::Columns, 1}}) {
    std::string file = l.name;
    // The lowered layout name gives the file name, so 4COLUMNS becomes bitmaps/split_4columns.bmp.
    for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    list.push_back({std::string("IDB_SPLIT_") + l.name, "bitmaps/split_" + file + ".bmp",
                    resgen::SplitPicture(l.split, l.parts)});
  }
  return list;
}

// Both screenmap ids name the same file, so it is written twice with the same content and listed
// twice in the table.
const std::vector<IconResource> kIcons = {
    {"IDI_MAINFRAME", "icons/mainframe.ico", resgen::PaintMainIcon},
    {"IDI_SOUND", "icons/sound.ico", resgen::PaintSoundIcon},
    {"IDI_INFO", "icons/information.ico", resgen::PaintInformationIcon},
    {"IDI_ADVANCE", "icons/advance.ico", resgen::PaintAdvanceIcon},
    {"IDI_MOUSE", "icons/mouse.ico", resgen::PaintMouseIcon},
    {"IDI_FACTORY", "icons/factory.ico", resgen::PaintFactoryIcon},
    {"IDI_EDGE", "icons/edge.ico", resgen::PaintEdgeIcon},
    {"IDI_MULTIMONITOR", "icons/multimonitor.ico", resgen::PaintMultiMonitorIcon},
    {"IDI_SCREENMAP", "icons/screenmap.ico", resgen::PaintScreenMapIcon},
    {"IDI_SCREENMAP_SMALL", "icons/screenmap.ico", resgen::PaintScreenMapIcon},
};

constexpr const char* kTableHeader =
    "// Bitmaps and icons of the settings program and capscreenmap, by resource id.\n"
    "// Written by velmora_resgen (resources/tools): bitmaps are 24-bit BMP files;\n"
    "// each icon file holds a 32x32 and a 16x16 image, 32-bit colour with mask.\n"
    "#include \"resource.h\"\n\n";

// Prints the failure and returns false, so callers can return its result directly.
bool Fail(const std::string& what) {
  std::fprintf(stderr, "velmora_resgen: cannot write %s\n", what.c_str());
  return false;
}

bool WriteAll(const std::filesystem::path& root) {
  std::string table = kTableHeader;
  for (const BitmapResource& b : Bitmaps()) {
    if (!resgen::WriteBmp24(b.image, root / b.file)) return Fail(b.file);
    table += b.symbol + " BITMAP \"" + b.file + "\"\n";
  }
  table += "\n";
  for (const IconResource& i : kIcons) {
    if (!resgen::WriteIco({resgen::RenderIcon(i.paint, 32), resgen::RenderIcon(i.paint, 16)}, root / i.file)) {
      return Fail(i.file);
    }
    table += i.symbol + " ICON \"" + i.file + "\"\n";
  }
  if (!resgen::WriteBmp24(resgen::Logo(), root / "main.bmp")) return Fail("main.bmp");
  // Binary mode keeps the line ends as written, with no newline translation.
  std::ofstream out(root / "images.rc", std::ios::binary | std::ios::trunc);
  out << table;
  // Fail runs only when the stream went bad, and its false becomes the result.
  return static_cast<bool>(out) || Fail("images.rc");
}

}  // namespace

// Exits with 0 on success, 1 when a file cannot be written and 2 on wrong usage.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: velmora_resgen <resources folder>\n");
    return 2;
  }
  // The offscreen platform lets the tool paint without a display, unless the environment already
  // names a platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  return WriteAll(argv[1]) ? 0 : 1;
}
