// The pixels per inch the program's windows are laid out at. The program is
// per-monitor aware: point fonts, and the dialog units measured with them,
// are sized at its monitor's DPI, and a window moved to a monitor of another
// DPI is scaled to it (WM_DPICHANGED).
#pragma once
#include "windows_api.h"

namespace ui::win32 {

// The primary monitor's at start, then the last one a window moved to.
int DisplayDpi();
// A point font's height in pixels at DisplayDpi(); a pixel font's own height.
int PixelHeight(const Font& font);

// WM_DPICHANGED for a top-level window: the layer's window, its children and
// their fonts at the new DPI, the window in the rectangle the system suggests.
void ScaleToDpi(Window& top_level, int dpi, const RECT& suggested_frame, HWND hwnd);

}  // namespace ui::win32
