// A window's picture, rendered through WM_PRINT and WM_PRINTCLIENT into a
// memory bitmap: it needs no screen, so it works as well under a display
// driver that shows nothing.
#include <vector>

#include "png_file.h"
#include "ui/win32_backend.h"
#include "windows_api.h"
#include "win32_canvas.h"

namespace ui::win32 {

namespace {

std::vector<HWND> ChildrenBottomFirst(HWND parent) {
  std::vector<HWND> children;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
  return {children.rbegin(), children.rend()};
}

// Renders `hwnd` and its visible children with its window rectangle's
// top-left corner at `origin` of the bitmap.
void Render(HWND hwnd, HDC dc, POINT origin, bool frame) {
  RECT window{};
  GetWindowRect(hwnd, &window);
  POINT client{0, 0};
  ClientToScreen(hwnd, &client);
  const POINT client_at{origin.x + client.x - window.left, origin.y + client.y - window.top};
  RECT area{};
  GetClientRect(hwnd, &area);
  const int saved = SaveDC(dc);
  if (frame) {
    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
    SendMessageW(hwnd, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_NONCLIENT);
  }
  SetViewportOrgEx(dc, client_at.x, client_at.y, nullptr);
  IntersectClipRect(dc, 0, 0, area.right, area.bottom);
  SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
  RestoreDC(dc, saved);
  for (HWND child : ChildrenBottomFirst(hwnd)) {
    if (!(GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE)) continue;
    RECT r{};
    GetWindowRect(child, &r);
    const int child_saved = SaveDC(dc);
    IntersectClipRect(dc, client_at.x, client_at.y, client_at.x + area.right, client_at.y + area.bottom);
    Render(child, dc, {client_at.x + r.left - client.x, client_at.y + r.top - client.y}, true);
    RestoreDC(dc, child_saved);
  }
}

}  // namespace

bool SaveWindowPng(Window& window, const std::filesystem::path& file) {
  HWND hwnd = HandleOf(window);
  if (!hwnd) return false;
  ProcessEvents();
  const bool top_level = !(GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD);
  RECT r{};
  if (top_level) GetWindowRect(hwnd, &r);
  else GetClientRect(hwnd, &r);
  Bitmap picture{std::max(1, static_cast<int>(r.right - r.left)), std::max(1, static_cast<int>(r.bottom - r.top)), {}, {}, 0};
  picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height, 0xFF000000u);
  HBITMAP bitmap = MakeBitmap(picture, false);
  if (!bitmap) return false;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  if (top_level) {
    Render(hwnd, dc, {0, 0}, true);
  } else {
    // A child's own picture: its client area only, the origin at its corner.
    POINT client{0, 0};
    ClientToScreen(hwnd, &client);
    RECT window{};
    GetWindowRect(hwnd, &window);
    Render(hwnd, dc, {window.left - client.x, window.top - client.y}, false);
  }
  GdiFlush();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = -picture.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SelectObject(dc, old);
  GetDIBits(dc, bitmap, 0, static_cast<UINT>(picture.height), picture.pixels.data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return WritePng(picture, file);
}

}  // namespace ui::win32
