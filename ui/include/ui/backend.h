// What a backend provides: measuring text, showing windows, the modal
// pieces (message boxes, file dialogs, menus) and waiting for events.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/app.h"
#include "ui/font.h"

namespace ui {

class Window;

class Backend {
 public:
  virtual ~Backend() = default;

  virtual FontMetrics Metrics(const Font& font) = 0;
  virtual Size TextExtent(const Font& font, std::wstring_view text) = 0;

  virtual void WindowCreated(Window&) {}
  virtual void WindowDestroyed(Window&) {}
  virtual void WindowChanged(Window&) {}  // text, style, geometry, visibility or control state
  // Shows every change so far; the loop calls it when it has handled everything due.
  virtual void ShowChanges() {}
  virtual void WindowInvalidated(Window&) {}
  // True when the loop paints invalidated windows itself (through a canvas the
  // backend gives); false when the backend paints on its own schedule.
  virtual bool LoopPaints() const = 0;
  virtual void PaintWindow(Window& window) = 0;

  virtual int MessageBox(Window* owner, const MessageBoxRequest& request) = 0;
  virtual std::optional<std::wstring> FileDialog(Window* owner, const FileDialogRequest& request) = 0;
  virtual int TrackPopupMenu(const std::vector<MenuItem>& items, Point screen, Window& owner) = 0;
  virtual void WaitCursorChanged(bool) {}

  // Blocks until Wake() or the deadline (platform clock ms; nullopt: none).
  // Returns false when nothing can ever arrive (the loop would wait forever).
  virtual bool WaitForEvents(std::optional<std::uint64_t> deadline_ms) = 0;
  virtual void Wake() = 0;
};

}  // namespace ui
