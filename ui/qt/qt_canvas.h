// ui::Canvas on a QPainter.
#pragma once
#include <QPainter>

#include "ui/canvas.h"

namespace ui::qt {

QFont ToQFont(const Font& font);
QColor ToQColor(Color color);
QImage ToQImage(const Bitmap& image);

class QtCanvas : public Canvas {
 public:
  explicit QtCanvas(QPainter& painter) : p_(painter) {}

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
  QPainter& p_;
};

}  // namespace ui::qt
