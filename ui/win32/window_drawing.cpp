/*
 * Keeps a memory DC with a 32-bit bitmap selected into it. Prepare makes or remakes that bitmap,
 * callers draw through Dc(), and CopyTo blits it elsewhere or Pixels reads it back. Both Prepare
 * and the destructor put the DC's first bitmap back before deleting theirs.
 */
#include "window_drawing.h"

#include <algorithm>

#include "win32_canvas.h"

namespace ui::win32 {

WindowDrawing::~WindowDrawing() {
  if (!dc_) return;
  SelectObject(dc_, old_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
}

bool WindowDrawing::Prepare(int cx, int cy, Color background) {
  // At the same size the old drawing is kept and false is returned, so the caller needn't repaint.
  if (dc_ && cx == cx_ && cy == cy_) return false;
  if (!dc_) {
    dc_ = CreateCompatibleDC(nullptr);
  } else {
    // A bitmap still selected into a DC cannot be deleted, so it is swapped out first.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
  }
  cx_ = cx;
  cy_ = cy;
  // A 32-bit section, so that a drawing looks the same whatever the display's depth.
  Bitmap blank{std::max(1, cx), std::max(1, cy), {}, {}, 0};
  blank.pixels.assign(static_cast<std::size_t>(blank.width) * blank.height,
                      0xFF000000u | RedOf(background) << 16 | GreenOf(background) << 8 | BlueOf(background));
  bitmap_ = MakeBitmap(blank, false);
  old_ = SelectObject(dc_, bitmap_);
  return true;
}

void WindowDrawing::CopyTo(HDC target, int x, int y) const {
  if (dc_) BitBlt(target, x, y, cx_, cy_, dc_, 0, 0, SRCCOPY);
}

Bitmap WindowDrawing::Pixels() const {
  Bitmap picture{std::max(1, cx_), std::max(1, cy_), {}, {}, 0};
  picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
  if (!dc_) return picture;
  // Pending GDI drawing must reach the section's bits before they are read.
  GdiFlush();
  DIBSECTION section{};
  GetObjectW(bitmap_, sizeof(section), &section);
  const auto* bits = static_cast<const std::uint32_t*>(section.dsBm.bmBits);
  if (bits) std::copy(bits, bits + picture.pixels.size(), picture.pixels.begin());
  return picture;
}

}  // namespace ui::win32
