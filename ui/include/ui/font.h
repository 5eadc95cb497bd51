// Fonts by face and size, and the metrics a backend measures for them.
#pragma once
#include <string>

namespace ui {

struct Font {
  std::wstring face = L"MS Shell Dlg";
  int height = 11;  // character (em) height in pixels
  int width = 0;    // average character width in pixels; 0 = the face's own
  int weight = 400;
  // A point font's size in tenths of a point (0: a pixel font). A backend on
  // a real display sizes it at the display's pixels per inch; height is its
  // size at 96.
  int tenths = 0;

  // A point font: size in tenths of a point.
  static Font Points(std::wstring face, int tenths, int weight = 400) {
    return Font{std::move(face), (tenths * 96 + 360) / 720, 0, weight, tenths};
  }
  bool operator==(const Font&) const = default;
};

// Cell height and average character width; dialog units derive from them.
struct FontMetrics {
  int avg_char_width = 0;
  int height = 0;
};

}  // namespace ui
