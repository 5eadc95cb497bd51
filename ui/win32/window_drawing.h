// What a canvas window last drew, kept in a bitmap: Windows asks for pixels
// whenever something uncovers the window, and the window's paint handler
// runs only when the window itself is due for a paint (or its size changed);
// otherwise its last drawing is shown again, as the screen keeps it.
#pragma once
#include <cstdint>

#include "windows_api.h"

namespace ui::win32 {

class WindowDrawing {
 public:
  WindowDrawing() = default;
  WindowDrawing(const WindowDrawing&) = delete;
  WindowDrawing& operator=(const WindowDrawing&) = delete;
  ~WindowDrawing();

  // Makes the bitmap `cx` by `cy`, filled with `background`, when it has
  // another size; true when it did (the window must paint all of it).
  bool Prepare(int cx, int cy, Color background);
  HDC Dc() const { return dc_; }
  void CopyTo(HDC target, int x, int y) const;
  // What the bitmap holds, top row first.
  Bitmap Pixels() const;

 private:
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  int cx_ = 0, cy_ = 0;
};

}  // namespace ui::win32
