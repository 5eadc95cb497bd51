// Drawing on a window: the operations pages use in their paint and owner-draw
// handlers. The current pen, brush, font, text colour, background mode,
// alignment and position live here; backends draw the primitives.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "ui/font.h"
#include "ui/geometry.h"
#include "ui/image.h"

namespace ui {

struct Pen {
  Color color = Rgb(0, 0, 0);
  int width = 1;
  bool operator==(const Pen&) const = default;
};

// Where TextOut's point lies on the text.
enum class TextAlign { Left, Center, Right };

// DrawText placement flags.
enum TextFormat : unsigned {
  DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4, DT_BOTTOM = 0x8,
  DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20,
};

enum class Edge { Raised, Sunken };

class Canvas {
 public:
  virtual ~Canvas() = default;

  void SetPen(Pen pen) { pen_ = pen; }
  void SetBrush(std::optional<Color> brush) { brush_ = brush; }  // nullopt: hollow
  void SetFont(const Font& font) { font_ = font; }
  void SetTextColor(Color color) { text_color_ = color; }
  void SetBkColor(Color color) { bk_color_ = color; }
  void SetBkTransparent(bool transparent) { transparent_ = transparent; }
  void SetTextAlign(TextAlign align) { align_ = align; }
  void MoveTo(Point p) { position_ = p; }
  void LineTo(Point p) {
    Line(position_, p);
    position_ = p;
  }

  virtual void FillRect(const Rect& r, Color color) = 0;
  virtual void Rectangle(const Rect& r) = 0;  // outline with the pen, inside with the brush
  virtual void Ellipse(const Rect& r) = 0;
  virtual void TextOut(Point p, std::wstring_view text) = 0;
  virtual void DrawText(const Rect& r, std::wstring_view text, unsigned format) = 0;
  virtual Size GetTextExtent(std::wstring_view text) = 0;
  virtual void DrawEdge(const Rect& r, Edge edge) = 0;  // soft 3-D edge with a filled middle
  virtual void DrawFocusRect(const Rect& r) = 0;
  virtual void DrawBitmap(Point p, const Bitmap& image) = 0;

  const Pen& pen() const { return pen_; }
  const std::optional<Color>& brush() const { return brush_; }
  const Font& font() const { return font_; }
  Color text_color() const { return text_color_; }
  Color bk_color() const { return bk_color_; }
  bool transparent() const { return transparent_; }
  TextAlign align() const { return align_; }
  Point position() const { return position_; }

 protected:
  virtual void Line(Point from, Point to) = 0;

 private:
  Pen pen_;
  std::optional<Color> brush_ = Rgb(255, 255, 255);
  Font font_;
  Color text_color_ = Rgb(0, 0, 0);
  Color bk_color_ = Rgb(255, 255, 255);
  bool transparent_ = false;
  TextAlign align_ = TextAlign::Left;
  Point position_;
};

// System colours the pages draw with.
constexpr Color kButtonFace = Rgb(240, 240, 240);
constexpr Color kButtonText = Rgb(0, 0, 0);
constexpr Color kGrayText = Rgb(109, 109, 109);
constexpr Color kWindowBackground = Rgb(240, 240, 240);

}  // namespace ui
