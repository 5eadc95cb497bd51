// The Qt Widgets backend: each control one Qt widget at its template
// rectangle; dialogs, pictures, static text and owner-drawn buttons paint
// through ui::Canvas on a QPainter. Works on a desktop and under
// QT_QPA_PLATFORM=offscreen.
#pragma once
#include <filesystem>

class QWidget;

namespace ui {
class Window;
}

namespace ui::qt {

// Creates the application object (unless one exists) and makes Qt the
// process's backend, before the first window; later calls do nothing.
void Install(int& argc, char** argv);

// The widget that stands for a window, brought up to date with it; nullptr when it has none.
QWidget* WidgetOf(const Window& window);

// How many times the window's paint handler ran (windows that paint through the canvas).
int PaintCount(const Window& window);

// Renders a window with its children into a PNG file (their paint handlers run).
bool SaveWindowPng(Window& window, const std::filesystem::path& file);
// Saves a shown top-level window as the screen shows it, from the pixels its
// last paint left: no paint handler runs again, so a page that reads the
// hardware when it paints does not read it once more for the picture.
bool SaveShownWindowPng(Window& window, const std::filesystem::path& file);

}  // namespace ui::qt
