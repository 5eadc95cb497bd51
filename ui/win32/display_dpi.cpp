#include "display_dpi.h"

#include <atomic>

namespace ui::win32 {
namespace {

std::atomic<int> g_dpi{0};

int PrimaryMonitorDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

Rect Scaled(const Rect& r, int to, int from) {
  return {MulDiv(r.left, to, from), MulDiv(r.top, to, from), MulDiv(r.right, to, from), MulDiv(r.bottom, to, from)};
}

// Children keep their places in dialog units: their rectangles scale with the
// DPI. Owned pop-ups are top-level windows of their own and get their own message.
void ScaleChildren(Window& parent, int to, int from) {
  for (Window* child : parent.Children()) {
    if (!(child->GetStyle() & WS_CHILD)) continue;
    child->MoveWindow(Scaled(child->RectInParent(), to, from));
    ScaleChildren(*child, to, from);
  }
}

}  // namespace

int DisplayDpi() {
  int dpi = g_dpi.load();
  if (dpi == 0) {
    dpi = PrimaryMonitorDpi();
    g_dpi.store(dpi);
  }
  return dpi;
}

int PixelHeight(const Font& font) { return font.tenths ? MulDiv(font.tenths, DisplayDpi(), 720) : font.height; }

void ScaleToDpi(Window& top_level, int dpi, const RECT& suggested_frame, HWND hwnd) {
  const int from = DisplayDpi();
  if (dpi <= 0 || dpi == from) return;
  g_dpi.store(dpi);
  // The frame's borders and caption scale too: the client area keeps its
  // place inside the suggested frame, scaled.
  RECT frame{};
  ::GetWindowRect(hwnd, &frame);
  const Rect client = top_level.RectInParent();
  const int left = suggested_frame.left + MulDiv(client.left - frame.left, dpi, from);
  const int top = suggested_frame.top + MulDiv(client.top - frame.top, dpi, from);
  top_level.MoveWindow({left, top, left + MulDiv(client.Width(), dpi, from), top + MulDiv(client.Height(), dpi, from)});
  // Fonts follow at the next sync of each control: FontHandle sizes point
  // fonts at the DPI now set.
  ScaleChildren(top_level, dpi, from);
}

}  // namespace ui::win32
