#include "window_icons.h"

#include "win32_canvas.h"

namespace ui::win32 {

namespace {

HICON MakeIcon(const Bitmap& image) {
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = MakeBitmap(image, false);
  // The colour bitmap's alpha decides; the mask only has to be there.
  info.hbmMask = CreateBitmap(image.width, image.height, 1, 1, nullptr);
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return icon;
}

}  // namespace

WindowIcons::~WindowIcons() {
  while (!shown_.empty()) Forget(shown_.begin()->first);
}

void WindowIcons::Sync(const Window& window, HWND hwnd) {
  SyncOne(window, hwnd, true);
  SyncOne(window, hwnd, false);
}

// Icons without pixels (a PNG inside an icon file) are left out.
void WindowIcons::SyncOne(const Window& window, HWND hwnd, bool big) {
  const Bitmap* icon = window.GetIcon(big);
  std::optional<Bitmap> wanted;
  if (icon && !icon->pixels.empty()) wanted = *icon;
  Shown& shown = shown_[hwnd][big ? 1 : 0];
  if (wanted == shown.image) return;
  HICON made = wanted ? MakeIcon(*wanted) : nullptr;
  SendMessageW(hwnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(made));
  if (shown.handle) DestroyIcon(shown.handle);
  shown = {std::move(wanted), made};
}

void WindowIcons::Forget(HWND hwnd) {
  auto it = shown_.find(hwnd);
  if (it == shown_.end()) return;
  for (const Shown& icon : it->second)
    if (icon.handle) DestroyIcon(icon.handle);
  shown_.erase(it);
}

}  // namespace ui::win32
