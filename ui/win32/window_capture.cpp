// A window's picture, rendered through WM_PRINTCLIENT into memory bitmaps: it needs no screen, so it works as well under a display
// driver that shows nothing. Each window prints at its own origin into a
// bitmap of its own size, which is then copied into its parent's: controls
// clip their drawing to their own rectangles in device coordinates.
#include <vector>

#include "png_file.h"
#include "ui/win32_backend.h"
#include "window_drawing.h"

namespace ui::win32 {

namespace {

constexpr Color kUnpainted = Rgb(0, 0, 0);

// Where a window is drawn on: its parent's pixels at the window's place, so
// that what a control leaves unpainted (a group box's inside) shows them.
struct Backdrop {
  HDC dc = nullptr;
  POINT at{};
};

void RenderWindow(HWND hwnd, WindowDrawing& out, Backdrop backdrop);

void Prepare(WindowDrawing& out, int cx, int cy, Backdrop backdrop) {
  out.Prepare(cx, cy, kUnpainted);
  if (backdrop.dc) BitBlt(out.Dc(), 0, 0, cx, cy, backdrop.dc, backdrop.at.x, backdrop.at.y, SRCCOPY);
}

std::vector<HWND> ChildrenBottomFirst(HWND parent) {
  std::vector<HWND> children;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
  return {children.rbegin(), children.rend()};
}

// The client area with the visible children on it, the size of the client area.
void RenderClient(HWND hwnd, WindowDrawing& out, Backdrop backdrop) {
  RECT area{};
  GetClientRect(hwnd, &area);
  Prepare(out, area.right, area.bottom, backdrop);
  SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(out.Dc()), PRF_CLIENT | PRF_ERASEBKGND);
  for (HWND child : ChildrenBottomFirst(hwnd)) {
    if (!(GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE)) continue;
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(HWND_DESKTOP, hwnd, reinterpret_cast<POINT*>(&r), 2);
    WindowDrawing picture;
    RenderWindow(child, picture, {out.Dc(), {r.left, r.top}});
    picture.CopyTo(out.Dc(), r.left, r.top);
  }
}

// A window's frame in the system's classic look, drawn here: not every
// system prints the non-client area (Wine does not). Controls have their
// borders; top-level windows a raised frame and their caption.
void DrawFrame(HWND hwnd, HDC dc, const RECT& window, POINT client) {
  const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
  const LONG ex_style = GetWindowLongW(hwnd, GWL_EXSTYLE);
  RECT all{0, 0, window.right - window.left, window.bottom - window.top};
  if (style & WS_CHILD) {
    if (ex_style & WS_EX_CLIENTEDGE) DrawEdge(dc, &all, EDGE_SUNKEN, BF_RECT);
    else if (ex_style & WS_EX_STATICEDGE) DrawEdge(dc, &all, BDR_SUNKENOUTER, BF_RECT);
    else if (style & WS_BORDER) FrameRect(dc, &all, GetSysColorBrush(COLOR_WINDOWFRAME));
    return;
  }
  const bool framed = client.x > window.left || client.y > window.top;  // any frame: border, dialog frame, caption
  if (framed) DrawEdge(dc, &all, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  if ((style & WS_CAPTION) != WS_CAPTION) return;
  const int border = client.x - window.left;
  RECT caption{border, border, all.right - border, client.y - window.top};
  DrawCaption(hwnd, dc, &caption, DC_ACTIVE | DC_TEXT | DC_ICON | DC_GRADIENT);
}

// The whole window: its frame (with the caption) and its client area inside.
void RenderWindow(HWND hwnd, WindowDrawing& out, Backdrop backdrop) {
  RECT window{};
  GetWindowRect(hwnd, &window);
  Prepare(out, window.right - window.left, window.bottom - window.top, backdrop);
  POINT client{0, 0};
  ClientToScreen(hwnd, &client);
  DrawFrame(hwnd, out.Dc(), window, client);
  const POINT inside{client.x - window.left, client.y - window.top};
  WindowDrawing content;
  RenderClient(hwnd, content, {out.Dc(), inside});
  content.CopyTo(out.Dc(), inside.x, inside.y);
}

}  // namespace

bool SaveWindowPng(Window& window, const std::filesystem::path& file) {
  HWND hwnd = HandleOf(window);
  if (!hwnd) return false;
  ProcessEvents();
  WindowDrawing picture;
  // A top-level window with its frame; a child's own picture is its client area.
  if (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) RenderClient(hwnd, picture, {});
  else RenderWindow(hwnd, picture, {});
  return WritePng(picture.Pixels(), file);
}

}  // namespace ui::win32
