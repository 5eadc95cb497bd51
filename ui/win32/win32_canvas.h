// ui::Canvas on a GDI device context, and the GDI objects the backend shares:
// fonts and brushes by value (made once, kept for the process) and bitmaps
// made from the layer's images.
#pragma once
#include "windows_api.h"

namespace ui::win32 {

HFONT FontHandle(const Font& font);
HBRUSH SolidBrush(Color color);
// A top-down 32-bit DIB section with the image's pixels, premultiplied by
// their alpha (for blending) or as they are; the caller owns it.
HBITMAP MakeBitmap(const Bitmap& image, bool premultiplied);

class Win32Canvas : public Canvas {
 public:
  explicit Win32Canvas(HDC dc);
  ~Win32Canvas() override;
  Win32Canvas(const Win32Canvas&) = delete;
  Win32Canvas& operator=(const Win32Canvas&) = delete;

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
  void UseTextTools();

  HDC dc_;
  int saved_;
  HPEN pen_ = nullptr;
  Pen pen_made_{};
};

}  // namespace ui::win32
