// The caption and task-switcher icons of top-level windows, made from the
// layer's images and kept while the window shows them.
#pragma once
#include <array>
#include <map>
#include <optional>

#include "windows_api.h"

namespace ui::win32 {

class WindowIcons {
 public:
  WindowIcons() = default;
  WindowIcons(const WindowIcons&) = delete;
  WindowIcons& operator=(const WindowIcons&) = delete;
  ~WindowIcons();

  // Gives the native window the layer window's icons, when they changed.
  void Sync(const Window& window, HWND hwnd);
  // The window is going: its icons are destroyed.
  void Forget(HWND hwnd);

 private:
  struct Shown {
    std::optional<Bitmap> image;
    HICON handle = nullptr;
  };
  void SyncOne(const Window& window, HWND hwnd, bool big);

  std::map<HWND, std::array<Shown, 2>> shown_;  // small, big
};

}  // namespace ui::win32
