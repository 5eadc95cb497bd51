/*
 * Turns the layer's drawing calls into GDI calls on one device context, and hands out fonts and
 * solid brushes from caches shared by the whole process and keyed by their description, so
 * repeated requests reuse one GDI object. A canvas saves the context's state when built and
 * restores it when destroyed. Shape calls select a pen that is rebuilt only when the layer's pen
 * changes. Text calls select the font, colours and background mode on every call. Images become
 * top-down 32-bit DIB sections, premultiplied for alpha blending.
 */
#include "win32_canvas.h"

#include "display_dpi.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

namespace ui::win32 {

namespace {

COLORREF Ref(Color c) { return RGB(RedOf(c), GreenOf(c), BlueOf(c)); }
RECT Native(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

// One mutex guards both the font and the brush caches.
std::mutex g_objects_mutex;

}  // namespace

// Faces are the system's own: the dialog fonts' names are aliases Windows
// resolves, and "DEFAULT" leaves the choice to the font mapper. Point fonts
// are made at the display's DPI.
HFONT FontHandle(const Font& font) {
  static std::map<std::tuple<std::wstring, int, int, int>, HFONT> fonts;
  // The pixel height is worked out before the lock is taken, and it is part of the key, so the
  // same face at another DPI gets its own handle.
  const int height = PixelHeight(font);
  std::lock_guard lock(g_objects_mutex);
  // A new key inserts a null handle, so each font is created once; if creation fails the entry
  // stays null and is tried again on the next call.
  HFONT& handle = fonts[{font.face, height, font.width, font.weight}];
  if (!handle)
    handle = CreateFontW(-height, font.width, 0, 0, font.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                         font.face.c_str());
  return handle;
}

HBRUSH SolidBrush(Color color) {
  static std::map<Color, HBRUSH> brushes;
  std::lock_guard lock(g_objects_mutex);
  HBRUSH& brush = brushes[color];
  if (!brush) brush = CreateSolidBrush(Ref(color));
  return brush;
}

HBITMAP MakeBitmap(const Bitmap& image, bool premultiplied) {
  // Empty or non-positive images give null, and callers skip the drawing.
  if (image.pixels.empty() || image.width <= 0 || image.height <= 0) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = image.width;
  info.bmiHeader.biHeight = -image.height;  // top row first, as the layer keeps them
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return nullptr;
  auto* out = static_cast<std::uint32_t*>(bits);
  for (std::uint32_t argb : image.pixels) {
    const std::uint32_t a = argb >> 24;
    // Premultiplying scales each channel by alpha: a = 128 and red = 200 give 200 * 128 / 255 =
    // 100.
    auto scaled = [&](int shift) { return (((argb >> shift) & 0xFF) * a / 255) << shift; };
    *out++ = premultiplied ? (a << 24) | scaled(16) | scaled(8) | scaled(0) : argb;
  }
  return bitmap;
}

Win32Canvas::Win32Canvas(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}

Win32Canvas::~Win32Canvas() {
  // The restore comes before the delete, so the canvas's pen is no longer selected into the
  // context when it is freed.
  RestoreDC(dc_, saved_);
  if (pen_) DeleteObject(pen_);
}

void Win32Canvas::UseShapeTools() {
  if (!pen_ || !(pen_made_ == pen())) {
    HPEN made = CreatePen(PS_SOLID, pen().width, Ref(pen().color));
    // The new pen is selected before the old one is deleted, since the old one may still be
    // selected.
    SelectObject(dc_, made);
    if (pen_) DeleteObject(pen_);
    pen_ = made;
    pen_made_ = pen();
  }
  // With no brush set, the null stock brush leaves shapes unfilled, drawn as outlines only.
  SelectObject(dc_, brush() ? SolidBrush(*brush()) : static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
}

void Win32Canvas::UseTextTools() {
  SelectObject(dc_, FontHandle(font()));
  ::SetTextColor(dc_, Ref(text_color()));
  ::SetBkColor(dc_, Ref(bk_color()));
  SetBkMode(dc_, transparent() ? TRANSPARENT : OPAQUE);
}

void Win32Canvas::FillRect(const Rect& r, Color color) {
  const RECT rect = Native(r);
  ::FillRect(dc_, &rect, SolidBrush(color));
}

void Win32Canvas::Rectangle(const Rect& r) {
  UseShapeTools();
  ::Rectangle(dc_, r.left, r.top, r.right, r.bottom);
}

void Win32Canvas::Ellipse(const Rect& r) {
  UseShapeTools();
  ::Ellipse(dc_, r.left, r.top, r.right, r.bottom);
}

void Win32Canvas::Line(Point from, Point to) {
  UseShapeTools();
  MoveToEx(dc_, from.x, from.y, nullptr);
  ::LineTo(dc_, to.x, to.y);
}

void Win32Canvas::TextOut(Point p, std::wstring_view text) {
  UseTextTools();
  const UINT align = this->align() == TextAlign::Center ? TA_CENTER : this->align() == TextAlign::Right ? TA_RIGHT : TA_LEFT;
  ::SetTextAlign(dc_, align | TA_TOP | TA_NOUPDATECP);
  TextOutW(dc_, p.x, p.y, text.data(), static_cast<int>(text.size()));
}

// The layer's placement flags are the system's own.
void Win32Canvas::DrawText(const Rect& r, std::wstring_view text, unsigned format) {
  UseTextTools();
  RECT rect = Native(r);
  // An opaque background is filled over the whole rectangle, not just behind the glyphs; the text
  // is then drawn transparently so the background is painted once.
  if (!transparent()) ::FillRect(dc_, &rect, SolidBrush(bk_color()));
  const int old_mode = SetBkMode(dc_, TRANSPARENT);
  // DT_NOPREFIX is always added, so an ampersand shows as itself.
  DrawTextW(dc_, text.data(), static_cast<int>(text.size()), &rect, format | DT_NOPREFIX);
  SetBkMode(dc_, old_mode);
}

Size Win32Canvas::GetTextExtent(std::wstring_view text) {
  SelectObject(dc_, FontHandle(font()));
  SIZE size{};
  GetTextExtentPoint32W(dc_, text.data(), static_cast<int>(text.size()), &size);
  return {size.cx, size.cy};
}

void Win32Canvas::DrawEdge(const Rect& r, Edge edge) {
  RECT rect = Native(r);
  ::FillRect(dc_, &rect, SolidBrush(kButtonFace));
  ::DrawEdge(dc_, &rect, edge == Edge::Raised ? EDGE_RAISED : EDGE_SUNKEN, BF_RECT);
}

void Win32Canvas::DrawFocusRect(const Rect& r) {
  const RECT rect = Native(r);
  ::DrawFocusRect(dc_, &rect);
}

// Icons keep their transparency: the image is blended by its alpha.
void Win32Canvas::DrawBitmap(Point p, const Bitmap& image) {
  HBITMAP bitmap = MakeBitmap(image, true);
  if (!bitmap) return;
  HDC source = CreateCompatibleDC(dc_);
  HGDIOBJ old = SelectObject(source, bitmap);
  // AC_SRC_ALPHA blends by each pixel's alpha, and this needs premultiplied colours, which is why
  // the bitmap is made with premultiplied set to true.
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  GdiAlphaBlend(dc_, p.x, p.y, image.width, image.height, source, 0, 0, image.width, image.height, blend);
  SelectObject(source, old);
  DeleteDC(source);
  DeleteObject(bitmap);
}

}  // namespace ui::win32
