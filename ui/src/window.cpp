/*
 * Base window that keeps its own state and reports every change to the current backend. That state
 * covers rectangle, styles, text, visibility, enabled, focus, icons and paint flags. Most mutators
 * first check detail::OffGuiThread, which hands the same call to the GUI thread and returns true
 * when called elsewhere. Windows form a tree through parent_ and children_, which Create and
 * DestroyNow keep in step. Painting is two-phase: Invalidate marks the window and tells the
 * backend, and the backend later calls Paint, which clears the flags and draws. WindowProc turns
 * messages into calls on the virtual On* handlers.
 */
#include "ui/window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "loop.h"
#include "ui/app.h"
#include "ui/backend.h"
#include "ui/dialog_manager.h"

namespace ui {

namespace {
// A window with a parent but without WS_CHILD, such as an owned pop-up, is also top-level.
bool IsTopLevel(const Window& w) { return !w.GetParent() || !(w.GetStyle() & style::WS_CHILD); }
}  // namespace

Window::~Window() {
  // Destroys a still-registered window, so its children, handle and parent link are released with
  // it.
  if (IsWindow()) DestroyNow();
}

// Runs the setup inside RunOnGuiThread and returns false when this window already exists. A child
// takes its parent's font and joins the parent's child list.
bool Window::Create(Window* parent, int id, std::wstring text, Style style, Rect rect, Style ex_style) {
  bool created = false;
  RunOnGuiThread([&] {
    if (IsWindow()) return;
    parent_ = parent;
    id_ = id;
    text_ = std::move(text);
    style_ = style;
    ex_style_ = ex_style;
    rect_ = rect;
    if (parent) {
      font_ = parent->font_;
      parent->children_.push_back(this);
    }
    visible_ = style & style::WS_VISIBLE;
    enabled_ = !(style & style::WS_DISABLED);
    handle_ = detail::Register(*this);
    CurrentBackend().WindowCreated(*this);
    if (visible_) Invalidate(true);
    created = true;
  });
  return created;
}

void Window::DestroyWindow() {
  if (detail::OffGuiThread([this] { DestroyWindow(); })) return;
  if (IsWindow()) DestroyNow();
}

// OnDestroy runs before any child is torn down. Each child's DestroyNow erases it from this list,
// so the loop advances; dead children are popped directly. Unregistering and detaching from the
// parent come last.
void Window::DestroyNow() {
  OnDestroy();
  while (!children_.empty()) {
    Window* child = children_.back();
    if (child->IsWindow()) child->DestroyNow();
    else children_.pop_back();
  }
  CurrentBackend().WindowDestroyed(*this);
  detail::Unregister(handle_);
  handle_ = 0;
  if (parent_) std::erase(parent_->children_, this);
  parent_ = nullptr;
}

// Only WS_CHILD children count, so owned pop-ups sharing an id are never returned; the first match
// wins.
Window* Window::GetDlgItem(int id) const {
  for (Window* c : children_)
    if (c->id_ == id && (c->style_ & style::WS_CHILD)) return c;
  return nullptr;
}

// Ends the process instead of returning, so callers never get a null control.
void Window::MissingItem(int id) const {
  std::fprintf(stderr, "ui: window %d has no control %d of the kind asked for\n", id_, id);
  std::abort();
}

// For example, style 0x3 with remove 0x1 and add 0x4 gives 0x6. A result equal to the current
// style sends no change notice.
void Window::ModifyStyle(Style remove, Style add) {
  const Style style = (style_ & ~remove) | add;
  if (style == style_) return;
  style_ = style;
  Changed();
}

// A child's rect_ is relative to its parent's client area, and the parent's screen origin is found
// the same way. For example, a child at left 5, top 10 in a top-level window at (100, 50) reports
// left 105, top 60.
Rect Window::GetWindowRect() const {
  if (IsTopLevel(*this)) return rect_;
  Point origin = parent_->ClientToScreen({0, 0});
  return rect_.Offset(origin.x, origin.y);
}

Point Window::ClientToScreen(Point p) const {
  Rect r = GetWindowRect();
  return {p.x + r.left, p.y + r.top};
}

Point Window::ScreenToClient(Point p) const {
  Rect r = GetWindowRect();
  return {p.x - r.left, p.y - r.top};
}

void Window::MoveWindow(const Rect& rect, bool repaint) {
  if (detail::OffGuiThread([=, this] { MoveWindow(rect, repaint); })) return;
  if (rect == rect_) return;
  rect_ = rect;
  Changed();
  if (repaint) Invalidate(true);
}

void Window::ShowWindow(bool show) {
  if (detail::OffGuiThread([=, this] { ShowWindow(show); })) return;
  // A repeated request changes nothing and paints nothing.
  if (visible_ == show) return;
  visible_ = show;
  Changed();
  if (show) InvalidateWithChildren();  // a window that appears is painted whole
  else if (parent_) parent_->Invalidate(true);
  // A top-level window shown is activated, as ShowWindow(SW_SHOW) does.
  if (show && IsTopLevel(*this)) ActivateTopLevel(*this);
}

// Walks the subtree with an explicit stack, marking every window for a full repaint with erase.
void Window::InvalidateWithChildren() {
  std::vector<Window*> pending{this};
  while (!pending.empty()) {
    Window* w = pending.back();
    pending.pop_back();
    w->Invalidate(true);
    pending.insert(pending.end(), w->children_.begin(), w->children_.end());
  }
}

void Window::Minimize(bool minimized) {
  if (detail::OffGuiThread([=, this] { Minimize(minimized); })) return;
  // Only top-level windows minimise. Setting a state that is already held is ignored only while
  // visible, so a hidden window is shown in either case.
  if (!IsTopLevel(*this) || (iconic_ == minimized && visible_)) return;
  iconic_ = minimized;
  visible_ = true;
  Changed();
  // Minimised, the window repaints as its icon; restored, everything comes back.
  InvalidateWithChildren();
}

void Window::SetIcon(const Bitmap& icon, bool big) {
  if (detail::OffGuiThread([&] { SetIcon(icon, big); })) return;
  (big ? big_icon_ : small_icon_) = icon;
  Changed();
}

const Bitmap* Window::GetIcon(bool big) const {
  const auto& icon = big ? big_icon_ : small_icon_;
  // Points at the stored icon, or nullptr while none is set.
  return icon ? &*icon : nullptr;
}

bool Window::IsWindowVisible() const {
  // Each window up to the top-level must be visible; the top-level's owner is not checked.
  for (const Window* w = this; w; w = IsTopLevel(*w) ? nullptr : w->parent_)
    if (!w->visible_) return false;
  return IsWindow();
}

void Window::EnableWindow(bool enable) {
  if (detail::OffGuiThread([=, this] { EnableWindow(enable); })) return;
  if (enabled_ == enable) return;
  enabled_ = enable;
  Changed();
  Invalidate(true);
}

void Window::SetWindowText(std::wstring text) {
  if (detail::OffGuiThread([&] { SetWindowText(text); })) return;
  if (text_ == text) return;
  text_ = std::move(text);
  Changed();
  Invalidate(true);
}

void Window::SetFont(const Font& font, bool redraw) {
  if (font == font_) return;
  font_ = font;
  Changed();
  if (redraw) Invalidate(true);
}

void Window::SetFocus() {
  if (detail::OffGuiThread([this] { SetFocus(); })) return;
  if (HasFocus() || !IsWindow()) return;
  // The old focus window may be null when nothing had focus.
  Window* before = detail::Find(detail::FocusHandle());
  detail::SetFocusHandle(handle_);
  Changed();
  detail::FollowFocus(before, *this);
}

bool Window::HasFocus() const { return handle_ && detail::FocusHandle() == handle_; }

void Window::Invalidate(bool erase) {
  if (detail::OffGuiThread([=, this] { Invalidate(erase); })) return;
  if (!IsWindow()) return;
  invalid_ = true;
  // The erase request persists until Paint, so a later Invalidate(false) cannot cancel it.
  erase_ = erase_ || erase;
  CurrentBackend().WindowInvalidated(*this);
}

bool Window::IsPaintable() const {
  if (!IsWindowVisible()) return false;
  const Window* top = this;
  while (!IsTopLevel(*top)) top = top->parent_;
  // A minimised top-level still paints itself as its icon, but its children do not.
  return top == this || !top->iconic_;
}

void Window::UpdateWindow() {
  // Paints synchronously only when invalid, paintable, and the backend's loop paints.
  if (invalid_ && IsPaintable() && CurrentBackend().LoopPaints()) CurrentBackend().PaintWindow(*this);
}

void Window::Paint(Canvas& canvas) {
  // Cleared before drawing, so an Invalidate during PaintContent schedules another paint.
  invalid_ = false;
  if (erase_) canvas.FillRect(GetClientRect(), background_);
  erase_ = false;
  canvas.SetFont(font_);
  PaintContent(canvas);
}

void Window::SetTimer(int id, unsigned period_ms) {
  if (detail::OffGuiThread([=, this] { SetTimer(id, period_ms); })) return;
  if (IsWindow()) detail::StartTimer(handle_, id, period_ms);
}

void Window::KillTimer(int id) {
  if (detail::OffGuiThread([=, this] { KillTimer(id); })) return;
  detail::StopTimer(handle_, id);
}

LResult Window::SendMessage(unsigned msg, WParam wparam, LParam lparam) {
  // Stays 0 when the window no longer exists.
  LResult result = 0;
  RunOnGuiThread([&] {
    if (IsWindow()) result = WindowProc(msg, wparam, lparam);
  });
  return result;
}

void Window::PostMessage(unsigned msg, WParam wparam, LParam lparam) {
  // Has no effect on a destroyed window, whose handle is 0.
  if (handle_) detail::Post(handle_, msg, wparam, lparam);
}

LResult Window::WindowProc(unsigned msg, WParam wparam, LParam lparam) {
  switch (msg) {
    // The low 16 bits of wparam carry the id and the high 16 bits the code. For example,
    // 0x000101F9 gives id 505 and code 1.
    case WM_COMMAND: OnCommand(static_cast<int>(wparam & 0xFFFF), static_cast<int>((wparam >> 16) & 0xFFFF)); return 0;
    case WM_TIMER: OnTimer(static_cast<int>(wparam)); return 0;
    // Returns 1 where other handled messages return 0.
    case WM_DEVICECHANGE: OnDeviceChange(); return 1;
    case WM_DISPLAYCHANGE: OnDisplayChange(); return 0;
    case WM_CLOSE: OnClose(); return 0;
    case WM_ICONERASEBKGND:
      // wparam carries a Canvas pointer; a zero wparam is ignored.
      if (wparam) OnIconEraseBkgnd(*reinterpret_cast<Canvas*>(wparam));
      return 0;
    case WM_QUERYDRAGICON: return OnQueryDragIcon();
    // Paint requests only mark the window invalid without erasing; the backend does the drawing.
    case WM_PAINT: Invalidate(false); return 0;
    // Messages from WM_USER up go to OnUserMessage; other unhandled ones give 0.
    default: return msg >= WM_USER ? OnUserMessage(msg, wparam, lparam) : 0;
  }
}

void Window::Changed() {
  // Destroyed or never-created windows notify nothing.
  if (IsWindow()) CurrentBackend().WindowChanged(*this);
}

void Window::OnPaint(Canvas&) {}
void Window::OnCommand(int, int) {}
LResult Window::OnNotify(int, const struct Notify&) { return 0; }
void Window::OnTimer(int) {}
LResult Window::OnUserMessage(unsigned, WParam, LParam) { return 0; }
void Window::OnDeviceChange() {}
void Window::OnDisplayChange() {
  // Owned pop-ups are top-level windows: the broadcast reaches them itself.
  for (Window* child : std::vector<Window*>(children_))
    if (child->style_ & style::WS_CHILD) child->SendMessage(WM_DISPLAYCHANGE);
}
void Window::OnIconEraseBkgnd(Canvas& canvas) { canvas.FillRect(GetClientRect(), background_); }
LResult Window::OnQueryDragIcon() { return 0; }
bool Window::OnKeyDown(int) { return false; }
void Window::OnLButtonDown(Point) {}
void Window::OnLButtonDblClk(Point) {}
void Window::OnContextMenu(Point) {}
// Closing destroys the window unless a subclass overrides this.
void Window::OnClose() { DestroyWindow(); }
void Window::OnDestroy() {}

}  // namespace ui
