// The native Windows backend: every window of the dialog layer is one native
// window, its controls the system's own (buttons, edits, trackbars, list
// views, progress bars, combo boxes) at the layer's pixel rectangles; dialogs,
// static text, pictures and owner-drawn buttons paint through ui::Canvas on
// GDI. Message boxes, file dialogs and menus are the system's.
#pragma once
#include <filesystem>

struct HWND__;

namespace ui {
class Window;
}

namespace ui::win32 {

// Makes Win32 the process's backend (common controls included), before the
// first window; later calls do nothing.
void Install();

// Handles every native message waiting (input, paints, notices from
// Windows) without waiting for more.
void ProcessEvents();

// The native window that stands for a window, brought up to date with it;
// nullptr when it has none.
HWND__* HandleOf(const Window& window);

// How many times the window's paint handler ran (windows that paint through the canvas).
int PaintCount(const Window& window);

// Renders a window with its children (and, for a top-level window, its frame
// and caption) into a PNG file. Canvas windows give their last painting; a
// window that is due for a paint is painted first.
bool SaveWindowPng(Window& window, const std::filesystem::path& file);

}  // namespace ui::win32
