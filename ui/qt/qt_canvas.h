// ui::Canvas on Qt: a window's drawing is kept as the painter calls that make
// it, so a repaint shows it again without asking the window to paint.
#pragma once
#include <QPainter>
#include <functional>
#include <optional>
#include <vector>

#include "ui/canvas.h"

namespace ui::qt {

QFont ToQFont(const Font& font);
QColor ToQColor(Color color);
QImage ToQImage(const Bitmap& image);

// Painter calls, played in the order they were added. Unlike a QPicture it
// keeps images as they are rather than encoding and decoding them per play.
class Drawing {
 public:
  void Add(std::function<void(QPainter&)> step) { steps_.push_back(std::move(step)); }
  void Play(QPainter& painter) const {
    for (const auto& step : steps_) step(painter);
  }

 private:
  std::vector<std::function<void(QPainter&)>> steps_;
};

class QtCanvas : public Canvas {
 public:
  explicit QtCanvas(Drawing& drawing) : d_(drawing) {}

  void FillRect(const Rect& r, Color color) override;
  void Rectangle(const Rect& r) override;
  void Ellipse(const Rect& r) override;
  void TextOut(Point p, std::wstring_view text) override;
  void DrawText(const Rect& r, std::wstring_view text, unsigned format) override;
  Size GetTextExtent(std::wstring_view text) override;
  void DrawEdge(const Rect& r, Edge edge) override;
  void DrawFocusRect(const Rect& r) override;
  void DrawBitmap(Point p, const Bitmap& image) override;

 protected:
  void Line(Point from, Point to) override;

 private:
  void UseShapeTools();
  Drawing& d_;
};

}  // namespace ui::qt
