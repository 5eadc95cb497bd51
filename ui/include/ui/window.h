// Windows: the base of dialogs and controls. Rectangles are in pixels, a
// child's relative to its parent's client area, a top-level window's on the
// screen. Handlers run on the GUI thread; the operations marked below may be
// called from any thread and are carried out on the GUI thread.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/canvas.h"
#include "ui/font.h"
#include "ui/geometry.h"
#include "ui/messages.h"
#include "ui/styles.h"

namespace ui {

class Control;

// What a notification (OnNotify) carries.
struct Notify {
  int code = 0;
  int row = -1;         // list view row
  int column = -1;      // list view sub-item
  Point point;          // list clicks: in the list's client coordinates
  unsigned old_state = 0, new_state = 0;  // LVN_ITEMCHANGED
};

class Window {
 public:
  using Handle = std::uint64_t;

  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  // A plain window: child when `parent` is given and WS_CHILD is in `style`,
  // else top-level (then `rect` is on the screen). Returns false if it exists.
  bool Create(Window* parent, int id, std::wstring text, Style style, Rect rect, Style ex_style = 0);
  void DestroyWindow();  // any thread
  bool IsWindow() const { return handle_ != 0; }
  Handle GetHandle() const { return handle_; }

  int GetDlgCtrlID() const { return id_; }
  Window* GetParent() const { return parent_; }
  const std::vector<Window*>& Children() const { return children_; }
  Window* GetDlgItem(int id) const;
  // The child with this id as the control type the page expects; aborts with a
  // message naming the id when it is missing or of another kind.
  template <class T>
  T& Item(int id) const {
    auto* t = dynamic_cast<T*>(GetDlgItem(id));
    if (!t) MissingItem(id);
    return *t;
  }

  Style GetStyle() const { return style_; }
  Style GetExStyle() const { return ex_style_; }
  void ModifyStyle(Style remove, Style add);

  Rect GetWindowRect() const;  // on the screen
  Rect GetClientRect() const { return {0, 0, rect_.Width(), rect_.Height()}; }
  Rect RectInParent() const { return rect_; }
  void MoveWindow(const Rect& rect, bool repaint = true);  // any thread
  Point ClientToScreen(Point p) const;
  Point ScreenToClient(Point p) const;

  void ShowWindow(bool show);  // any thread
  bool IsWindowVisible() const;  // itself and every parent
  bool IsShown() const { return visible_; }
  void EnableWindow(bool enable);  // any thread
  bool IsWindowEnabled() const { return enabled_; }
  void SetWindowText(std::wstring text);  // any thread
  const std::wstring& GetWindowText() const { return text_; }
  void SetFont(const Font& font, bool redraw = true);
  const Font& GetFont() const { return font_; }
  void SetFocus();  // any thread
  bool HasFocus() const;
  void SetBackground(Color color) { background_ = color; }
  Color Background() const { return background_; }

  // The big (task switcher) and small (caption) window icons; nullptr when none was set.
  void SetIcon(const Bitmap& icon, bool big);  // any thread
  const Bitmap* GetIcon(bool big) const;
  // Shows a top-level window minimised or restored (either way it becomes
  // visible); child windows ignore it. A minimised window still paints itself,
  // its children do not paint until it is restored.
  void Minimize(bool minimized);  // any thread
  bool IsIconic() const { return iconic_; }

  // Marks the window for painting; the paint comes when the queue is empty.
  void Invalidate(bool erase = true);  // any thread
  bool NeedsPaint() const { return invalid_; }
  // Visible and not inside a minimised window: what a paint reaches.
  bool IsPaintable() const;
  void UpdateWindow();  // paints now if invalid and paintable

  void SetTimer(int id, unsigned period_ms);  // any thread
  void KillTimer(int id);                     // any thread

  // Synchronous: runs the handler and returns its result (from another thread:
  // waits until the GUI thread has run it). Posted: queued behind earlier messages.
  LResult SendMessage(unsigned msg, WParam wparam = 0, LParam lparam = 0);
  void PostMessage(unsigned msg, WParam wparam = 0, LParam lparam = 0);

  // The message switch: numbered messages to the handlers below.
  virtual LResult WindowProc(unsigned msg, WParam wparam, LParam lparam);
  // Paints through the canvas (called by the backend; erases first if asked).
  void Paint(Canvas& canvas);

  // Notifications from children and backends.
  LResult SendNotify(int id, const struct Notify& n) { return OnNotify(id, n); }
  void Command(int id, int code) { OnCommand(id, code); }
  bool KeyDown(int vk) { return OnKeyDown(vk); }
  void LButtonDown(Point p) { OnLButtonDown(p); }
  void LButtonDblClk(Point p) { OnLButtonDblClk(p); }
  void ContextMenu(Point screen) { OnContextMenu(screen); }

 protected:
  virtual void OnPaint(Canvas& canvas);  // default: the window's own look
  virtual void OnCommand(int id, int code);
  virtual LResult OnNotify(int id, const struct Notify& n);
  virtual void OnTimer(int id);
  virtual LResult OnUserMessage(unsigned msg, WParam wparam, LParam lparam);
  virtual void OnDeviceChange();
  virtual void OnDisplayChange();  // default: passes it on to every child
  // A minimised window's background before it draws its icon; default: the background colour.
  virtual void OnIconEraseBkgnd(Canvas& canvas);
  // The image shown while a minimised window is dragged (WM_QUERYDRAGICON); default 0.
  virtual LResult OnQueryDragIcon();
  // Key down before translation; true when handled (the key then goes no further).
  virtual bool OnKeyDown(int vk);
  virtual void OnLButtonDown(Point p);
  virtual void OnLButtonDblClk(Point p);
  virtual void OnContextMenu(Point screen);
  virtual void OnClose();  // default: DestroyWindow
  virtual void OnDestroy();

  // The kind-specific part of painting; controls override it.
  virtual void PaintContent(Canvas& canvas) { OnPaint(canvas); }
  // Tells the backend the window's state changed (controls call it).
  void Changed();

 private:
  friend class Dialog;
  friend struct WindowAccess;
  [[noreturn]] void MissingItem(int id) const;
  void DestroyNow();
  void InvalidateWithChildren();

  Handle handle_ = 0;
  int id_ = 0;
  Window* parent_ = nullptr;
  std::vector<Window*> children_;
  std::wstring text_;
  Style style_ = 0, ex_style_ = 0;
  Rect rect_;
  Font font_;
  Color background_ = kWindowBackground;
  bool visible_ = false;
  bool enabled_ = true;
  bool invalid_ = false;
  bool erase_ = false;
  bool iconic_ = false;
  std::optional<Bitmap> big_icon_, small_icon_;
};

}  // namespace ui
