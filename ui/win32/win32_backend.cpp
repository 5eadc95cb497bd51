#include "ui/win32_backend.h"

#include <atomic>
#include <map>
#include <memory>
#include <set>

#include "display_dpi.h"
#include "modal_dialogs.h"
#include "native_controls.h"
#include "platform/os.h"
#include "win32_canvas.h"
#include "window_drawing.h"
#include "window_icons.h"

namespace ui::win32 {

namespace {

constexpr wchar_t kCanvasClass[] = L"VelmoraWindow";
constexpr wchar_t kWakeClass[] = L"VelmoraWake";
constexpr UINT kShowChanges = WM_APP + 1;
constexpr UINT kLayerWork = WM_APP + 2;     // posted by Wake() while a system modal loop runs
constexpr UINT_PTR kModalPumpTimer = 1;    // the layer's timers, while a system modal loop runs
constexpr UINT kModalPumpPeriodMs = 20;

// The keys the layer's windows and its dialog manager see before the controls do.
bool LayerKey(WPARAM vk) {
  switch (vk) {
    case VK_TAB: case VK_RETURN: case VK_ESCAPE: case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME:
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: case VK_F4: case VK_F5: return true;
    default: return false;
  }
}

bool IsTopLevelWindow(const Window& w) { return !w.GetParent() || !(w.GetStyle() & WS_CHILD); }

Point PointOf(LPARAM lparam) {
  return {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
}

class Win32Backend;
Win32Backend* g_backend = nullptr;

LRESULT CALLBACK CanvasProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK WakeProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

class Win32Backend : public Backend {
 public:
  Win32Backend()
      : wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
        wake_window_(CreateWindowExW(0, kWakeClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     GetModuleHandleW(nullptr), nullptr)),
        measure_dc_(CreateCompatibleDC(nullptr)) {}

  FontMetrics Metrics(const Font& font) override {
    SelectObject(measure_dc_, FontHandle(font));
    TEXTMETRICW m{};
    GetTextMetricsW(measure_dc_, &m);
    return {m.tmAveCharWidth, m.tmHeight};
  }
  Size TextExtent(const Font& font, std::wstring_view text) override {
    SelectObject(measure_dc_, FontHandle(font));
    SIZE size{};
    GetTextExtentPoint32W(measure_dc_, text.data(), static_cast<int>(text.size()), &size);
    return {size.cx, size.cy};
  }

  void WindowCreated(Window& w) override {
    HWND parent = nullptr;
    if (w.GetParent()) parent = Find(*w.GetParent());
    const bool child = parent && (w.GetStyle() & WS_CHILD);
    if (parent && !child) parent = GetAncestor(parent, GA_ROOT);  // an owned pop-up
    const NativeClass kind = NativeClassOf(w);
    const Rect r = w.RectInParent();
    HWND hwnd = CreateWindowExW(kind.ex_style, kind.name ? kind.name : kCanvasClass, w.GetWindowText().c_str(),
                                kind.style, r.left, r.top, std::max(1, r.Width()), std::max(1, r.Height()), parent,
                                child ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(w.GetDlgCtrlID())) : nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    if (!hwnd) return;
    hwnds_[w.GetHandle()] = hwnd;
    windows_[hwnd] = &w;
    auto* button = dynamic_cast<Button*>(&w);
    if (!kind.name || (button && button->IsOwnerDrawn()))
      drawings_.emplace(w.GetHandle(), std::make_unique<WindowDrawing>());
    Sync(w);
  }

  void WindowDestroyed(Window& w) override {
    pending_.erase(w.GetHandle());
    // What changed before shows first: an owner enabled again as its modal
    // dialog closes must be enabled when Windows chooses the window to activate.
    if (IsTopLevelWindow(w)) ShowChanges();
    drawings_.erase(w.GetHandle());
    PaintCounts().erase(w.GetHandle());
    auto it = hwnds_.find(w.GetHandle());
    if (it == hwnds_.end()) return;
    HWND hwnd = it->second;
    hwnds_.erase(it);
    windows_.erase(hwnd);
    icons_.Forget(hwnd);
    ::DestroyWindow(hwnd);
  }

  // Native windows follow their layer windows once the handler that changed
  // them is over, so that a control disabled and enabled again in one
  // handler (a page refreshing itself) never drops the press of a user holding it.
  void WindowChanged(Window& w) override {
    pending_.insert(w.GetHandle());
    if (flush_posted_) return;
    flush_posted_ = true;
    PostMessageW(wake_window_, kShowChanges, 0, 0);
  }
  void ShowChanges() override {
    flush_posted_ = false;
    while (!pending_.empty()) {
      const Window::Handle handle = *pending_.begin();
      pending_.erase(pending_.begin());
      if (Window* w = WindowOfHandle(handle)) Sync(*w);
    }
  }
  void WindowInvalidated(Window& w) override {
    if (HWND hwnd = Find(w)) InvalidateRect(hwnd, nullptr, dynamic_cast<Control*>(&w) ? TRUE : FALSE);
  }
  bool LoopPaints() const override { return false; }
  void PaintWindow(Window& w) override {
    if (HWND hwnd = Find(w)) RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  }

  int MessageBox(Window* owner, const MessageBoxRequest& r) override {
    return InSystemModalLoop([&] { return ShowMessageBox(OwnerOf(owner), r); });
  }
  std::optional<std::wstring> FileDialog(Window* owner, const FileDialogRequest& r) override {
    return InSystemModalLoop([&] { return ShowFileDialog(OwnerOf(owner), r); });
  }
  int TrackPopupMenu(const std::vector<MenuItem>& items, Point screen, Window& owner) override {
    return InSystemModalLoop([&] { return ShowPopupMenu(OwnerOf(&owner), items, screen); });
  }
  void WaitCursorChanged(bool shown) override { SetCursor(LoadCursorW(nullptr, shown ? IDC_WAIT : IDC_ARROW)); }

  bool WaitForEvents(std::optional<std::uint64_t> deadline) override {
    ShowChanges();
    const std::uint64_t now = platform::os::now_ms();
    if (deadline && platform::os::virtual_clock()) {
      if (*deadline > now) platform::os::advance_clock(*deadline - now);
      ProcessEvents();
      return true;
    }
    const DWORD timeout = deadline ? static_cast<DWORD>(*deadline > now ? *deadline - now : 0) : INFINITE;
    MsgWaitForMultipleObjectsEx(1, &wake_, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    ProcessEvents();
    return true;
  }
  void Wake() override {
    SetEvent(wake_);
    if (system_modal_depth_ > 0) PostMessageW(wake_window_, kLayerWork, 0, 0);
  }

  // The layer's own messages, timers and calls from other threads, run while
  // the system's modal loop (a message box, a file dialog, a menu) has the
  // thread, as Windows runs a program's messages inside such loops.
  void RunLayerWork() {
    if (system_modal_depth_ > 0) PumpMessages();
  }

  // Keys first go to the layer's windows and its dialog manager (Tab, arrows,
  // Enter, Esc), as before translation on Windows; what they leave goes to the controls.
  void ProcessEvents() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        ui::PostQuitMessage(static_cast<int>(msg.wParam));
        continue;
      }
      if (msg.message == WM_KEYDOWN && PressedByLayer(msg)) continue;
      const UINT outer = dispatching_;
      dispatching_ = msg.message;
      HWND root = GetAncestor(msg.hwnd, GA_ROOT);
      if (!root || !windows_.count(root) || !IsDialogMessageW(root, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      dispatching_ = outer;
    }
    FollowNativeFocus();
  }

  HWND Find(const Window& w) const {
    auto it = hwnds_.find(w.GetHandle());
    return it == hwnds_.end() ? nullptr : it->second;
  }
  Window* WindowOf(HWND hwnd) const {
    auto it = windows_.find(hwnd);
    return it == windows_.end() ? nullptr : it->second;
  }

  LRESULT CanvasMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

  std::map<Window::Handle, int>& PaintCounts() { return paint_counts_; }
  WindowDrawing* DrawingOf(const Window& w) {
    auto it = drawings_.find(w.GetHandle());
    return it == drawings_.end() ? nullptr : it->second.get();
  }
  // Paints the window's content into `dc`: its handler runs when it is due, else its last drawing is shown.
  void PaintContent(Window& w, HWND hwnd, HDC dc) {
    const Window::Handle handle = w.GetHandle();
    WindowDrawing* drawing = DrawingOf(w);
    if (!drawing) return;
    RECT client{};
    GetClientRect(hwnd, &client);
    if (drawing->Prepare(client.right, client.bottom, w.Background()) || w.NeedsPaint()) {
      ++paint_counts_[handle];
      Win32Canvas canvas(drawing->Dc());
      w.Paint(canvas);
    }
    // A handler that destroyed its own window leaves nothing to show.
    if (auto it = drawings_.find(handle); it != drawings_.end()) it->second->CopyTo(dc, 0, 0);
  }

 private:
  Window* WindowOfHandle(Window::Handle handle) const {
    auto it = hwnds_.find(handle);
    return it == hwnds_.end() ? nullptr : WindowOf(it->second);
  }
  // The layer window a native window belongs to: itself, or the control it is part of (a combo box's edit).
  Window* NearestWindow(HWND hwnd) const {
    for (; hwnd; hwnd = GetParent(hwnd))
      if (Window* w = WindowOf(hwnd)) return w;
    return nullptr;
  }
  HWND OwnerOf(Window* w) const {
    HWND hwnd = w ? Find(*w) : nullptr;
    return hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
  }

  bool PressedByLayer(const MSG& msg) {
    if (!LayerKey(msg.wParam)) return false;
    Window* target = NearestWindow(msg.hwnd);
    if (!target) return false;
    const bool enter_or_escape = msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE;
    // A control that takes Enter or Esc itself (an open drop-down list) keeps it.
    if (enter_or_escape) {
      MSG copy = msg;
      const LRESULT code = SendMessageW(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&copy));
      if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) return false;
    }
    const bool handled = PressKey(*target, static_cast<int>(msg.wParam), GetKeyState(VK_SHIFT) < 0 ? unsigned{kShift} : 0u);
    // Enter and Esc are the layer's alone: it decided what they do.
    return handled || enter_or_escape;
  }

  void FollowNativeFocus() {
    Window* focused = NearestWindow(GetFocus());
    if (focused && !focused->HasFocus()) focused->SetFocus();
  }

  void Sync(Window& w) {
    HWND hwnd = Find(w);
    if (!hwnd) return;
    const bool outer = syncing_;
    syncing_ = true;
    SyncGeometry(w, hwnd);
    if (auto* control = dynamic_cast<Control*>(&w)) {
      HFONT font = FontHandle(w.GetFont());
      if (NativeClassOf(w).name && reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)) != font)
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
      SyncControlState(*control, hwnd, image_lists_);
    } else {
      std::wstring shown(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
      shown.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, shown.data(), static_cast<int>(shown.size()))));
      if (shown != w.GetWindowText()) SetWindowTextW(hwnd, w.GetWindowText().c_str());
    }
    if (!!::IsWindowEnabled(hwnd) != w.IsWindowEnabled()) ::EnableWindow(hwnd, w.IsWindowEnabled());
    if (IsTopLevelWindow(w)) SyncTopLevel(w, hwnd);
    const bool shown = GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE;
    if (shown != w.IsShown()) ::ShowWindow(hwnd, w.IsShown() ? (IsTopLevelWindow(w) ? SW_SHOW : SW_SHOWNA) : SW_HIDE);
    if (w.HasFocus() && GetFocus() != hwnd) ::SetFocus(hwnd);
    syncing_ = outer;
  }

  // Children sit at their rectangles in the parent's client area, in the
  // layer's order (the tab order); a top-level window's client area is its rectangle.
  void SyncGeometry(Window& w, HWND hwnd) {
    const Rect r = w.RectInParent();
    RECT want{r.left, r.top, r.left + std::max(1, r.Width()), r.top + std::max(1, r.Height())};
    const bool top_level = IsTopLevelWindow(w);
    if (top_level) {
      const auto style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
      AdjustWindowRectEx(&want, style, FALSE, static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)));
      if ((style & WS_CAPTION) == WS_CAPTION) KeepCaptionOnScreen(w, want);
    }
    RECT now{};
    ::GetWindowRect(hwnd, &now);
    if (!top_level) MapWindowPoints(HWND_DESKTOP, GetParent(hwnd), reinterpret_cast<POINT*>(&now), 2);
    const auto* control = dynamic_cast<const Control*>(&w);
    const bool combo = control && control->Kind() == ControlKind::ComboBox;
    // A closed drop-down list is one line high; its template height is the open list's.
    const bool same = now.left == want.left && now.top == want.top && now.right - now.left == want.right - want.left &&
                      (combo || now.bottom - now.top == want.bottom - want.top);
    if (!same && !(top_level && ::IsIconic(hwnd)))
      SetWindowPos(hwnd, nullptr, want.left, want.top, want.right - want.left, want.bottom - want.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    if (!top_level) PlaceAmongSiblings(w, hwnd);
  }

  // A window placed at the screen's corner (as templates place dialogs)
  // would have its caption above the screen: the frame moves into the work
  // area, and the window's rectangle follows it.
  static void KeepCaptionOnScreen(Window& w, RECT& frame) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!GetMonitorInfoW(MonitorFromRect(&frame, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    const LONG dx = std::max(0L, monitor.rcWork.left - frame.left);
    const LONG dy = std::max(0L, monitor.rcWork.top - frame.top);
    if (!dx && !dy) return;
    OffsetRect(&frame, dx, dy);
    w.MoveWindow(w.RectInParent().Offset(dx, dy), false);
  }

  void PlaceAmongSiblings(Window& w, HWND hwnd) {
    HWND before = HWND_TOP;
    for (Window* sibling : w.GetParent()->Children()) {
      if (sibling == &w) break;
      if (HWND h = Find(*sibling); h && (sibling->GetStyle() & WS_CHILD)) before = h;
    }
    HWND now_before = GetWindow(hwnd, GW_HWNDPREV);
    if (now_before == before || (before == HWND_TOP && !now_before)) return;
    SetWindowPos(hwnd, before, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }

  void SyncTopLevel(Window& w, HWND hwnd) {
    if (w.IsIconic() != !!::IsIconic(hwnd) && w.IsShown()) ::ShowWindow(hwnd, w.IsIconic() ? SW_MINIMIZE : SW_RESTORE);
    icons_.Sync(w, hwnd);
  }

  // Native notifications, turned into the layer's user operations as the user made them.
  void ControlCommand(HWND from, int code) {
    auto* control = dynamic_cast<Control*>(WindowOf(from));
    if (!control || syncing_) return;
    switch (control->Kind()) {
      case ControlKind::Button: case ControlKind::CheckBox: case ControlKind::Radio:
        if (code == BN_CLICKED) static_cast<Button*>(control)->UserClick();
        return;
      case ControlKind::Edit:
        if (code == EN_CHANGE) {
          std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(from)) + 1, L'\0');
          text.resize(static_cast<std::size_t>(GetWindowTextW(from, text.data(), static_cast<int>(text.size()))));
          // Refused typing (a read-only or disabled edit) is undone.
          if (!static_cast<Edit*>(control)->UserType(text)) WindowChanged(*control);
        }
        return;
      case ControlKind::ComboBox: case ControlKind::ListBox:
        if (code == CBN_SELCHANGE) {
          const UINT get = control->Kind() == ControlKind::ListBox ? LB_GETCURSEL : CB_GETCURSEL;
          static_cast<ComboBox*>(control)->UserSelect(static_cast<int>(SendMessageW(from, get, 0, 0)));
        }
        return;
      default: return;
    }
  }

  LRESULT ControlNotify(NMHDR& header) {
    auto* control = dynamic_cast<Control*>(WindowOf(header.hwndFrom));
    if (!control) return 0;
    if (control->Kind() == ControlKind::Slider) {
      auto& slider = *static_cast<Slider*>(control);
      if (header.code == static_cast<UINT>(NM_CUSTOMDRAW)) {
        if (reinterpret_cast<NMCUSTOMDRAW&>(header).dwDrawStage == CDDS_PREPAINT) slider.NotifyDrawn();
        return CDRF_DODEFAULT;
      }
      // The mouse's release: after a drag, a click on the channel or on the thumb alone.
      if (header.code == static_cast<UINT>(NM_RELEASEDCAPTURE) && slider.IsWindowEnabled()) slider.UserRelease();
      return 0;
    }
    if (control->Kind() != ControlKind::ListView) return 0;
    auto& list = *static_cast<ListView*>(control);
    if (header.code == static_cast<UINT>(NM_CUSTOMDRAW))
      return CustomDrawList(list, reinterpret_cast<NMLVCUSTOMDRAW&>(header));
    if (header.code == static_cast<UINT>(NM_CLICK) && !syncing_) {
      // The row the system hit, at the layer's own rectangle of that row.
      const int row = reinterpret_cast<NMITEMACTIVATE&>(header).iItem;
      const Rect r = list.GetItemRect(row >= 0 ? row : list.GetItemCount());
      list.UserClick({r.left + 2, r.top + r.Height() / 2});
    }
    return 0;
  }

  // Trackbar moves by mouse or key: every step is a drag. A key's release
  // ends its stroke; the mouse's ends with the capture (NM_RELEASEDCAPTURE),
  // as the trackbar also reports an end of tracking when it loses the capture.
  void SliderScroll(HWND from, int code) {
    auto* slider = dynamic_cast<Slider*>(WindowOf(from));
    if (!slider || syncing_) return;
    if (code == TB_ENDTRACK) {
      if (dispatching_ == WM_KEYUP && slider->IsWindowEnabled()) slider->UserRelease();
      return;
    }
    slider->UserDrag(static_cast<int>(SendMessageW(from, TBM_GETPOS, 0, 0)));
  }

  // A top-level window the user moves or minimises: the layer's window follows.
  void FollowFrame(Window& w, HWND hwnd, UINT msg, WPARAM wparam) {
    if (syncing_ || !IsTopLevelWindow(w) || !w.IsShown()) return;
    if (msg == WM_SIZE && (wparam == SIZE_MINIMIZED) != w.IsIconic()) {
      w.Minimize(wparam == SIZE_MINIMIZED);
      return;
    }
    if (msg != WM_MOVE || ::IsIconic(hwnd)) return;
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    const Rect r = w.RectInParent();
    w.MoveWindow({origin.x, origin.y, origin.x + r.Width(), origin.y + r.Height()}, false);
  }

  // A dialog that gets the focus passes it on to its focused control, or its first one, as dialogs do.
  void FocusControl(Window& dialog, HWND hwnd) {
    HWND target = nullptr;
    std::vector<Window*> pending(dialog.Children().begin(), dialog.Children().end());
    while (!pending.empty() && !target) {
      Window* w = pending.back();
      pending.pop_back();
      if (w->HasFocus() && (w->GetStyle() & WS_CHILD)) target = Find(*w);
      pending.insert(pending.end(), w->Children().begin(), w->Children().end());
    }
    if (!target) target = GetNextDlgTabItem(hwnd, nullptr, FALSE);
    if (target && target != hwnd) ::SetFocus(target);
  }

  template <class Show>
  auto InSystemModalLoop(Show show) -> decltype(show()) {
    ShowChanges();
    if (system_modal_depth_++ == 0) SetTimer(wake_window_, kModalPumpTimer, kModalPumpPeriodMs, nullptr);
    auto result = show();
    if (--system_modal_depth_ == 0) KillTimer(wake_window_, kModalPumpTimer);
    return result;
  }

  HANDLE wake_;
  HWND wake_window_;
  HDC measure_dc_;
  std::map<Window::Handle, HWND> hwnds_;
  std::map<HWND, Window*> windows_;
  std::map<Window::Handle, std::unique_ptr<WindowDrawing>> drawings_;
  std::map<Window::Handle, int> paint_counts_;
  WindowIcons icons_;
  std::set<Window::Handle> pending_;  // windows whose native windows are behind
  bool flush_posted_ = false;
  bool syncing_ = false;
  UINT dispatching_ = 0;  // the native message being handled, 0 outside
  std::atomic<int> system_modal_depth_{0};
  ImageLists image_lists_;
};

LRESULT Win32Backend::CanvasMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Window* w = WindowOf(hwnd);
  if (!w) return DefWindowProcW(hwnd, msg, wparam, lparam);
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      PaintContent(*w, hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT: PaintContent(*w, hwnd, reinterpret_cast<HDC>(wparam)); return 0;
    case WM_ERASEBKGND: return 1;  // the layer erases as it paints
    case WM_COMMAND:
      if (lparam) ControlCommand(reinterpret_cast<HWND>(lparam), HIWORD(wparam));
      return 0;
    case WM_NOTIFY: return ControlNotify(*reinterpret_cast<NMHDR*>(lparam));
    case WM_HSCROLL: case WM_VSCROLL:
      if (lparam) SliderScroll(reinterpret_cast<HWND>(lparam), LOWORD(wparam));
      return 0;
    case WM_DRAWITEM: {
      auto& item = *reinterpret_cast<DRAWITEMSTRUCT*>(lparam);
      if (Window* button = WindowOf(item.hwndItem)) PaintContent(*button, item.hwndItem, item.hDC);
      return TRUE;
    }
    case WM_CTLCOLORSTATIC: case WM_CTLCOLORBTN: {
      const Color background = w->Background();
      SetBkColor(reinterpret_cast<HDC>(wparam), RGB(RedOf(background), GreenOf(background), BlueOf(background)));
      return reinterpret_cast<LRESULT>(SolidBrush(background));
    }
    case WM_LBUTTONDOWN: w->LButtonDown(PointOf(lparam)); return 0;
    case WM_LBUTTONDBLCLK: {
      // Static controls pass double clicks on to the dialog, as plain statics do.
      Window* parent = w->GetParent();
      if (dynamic_cast<Static*>(w) && parent && Find(*parent)) {
        POINT p{PointOf(lparam).x, PointOf(lparam).y};
        MapWindowPoints(hwnd, Find(*parent), &p, 1);
        parent->LButtonDblClk({p.x, p.y});
      } else {
        w->LButtonDblClk(PointOf(lparam));
      }
      return 0;
    }
    case WM_CONTEXTMENU: {
      POINT p{PointOf(lparam).x, PointOf(lparam).y};
      if (lparam == -1) {  // from the keyboard: at the window's corner
        p = {0, 0};
        ClientToScreen(hwnd, &p);
      }
      w->ContextMenu({p.x, p.y});
      return 0;
    }
    case WM_SETCURSOR:
      if (!WaitCursorShown()) break;
      SetCursor(LoadCursorW(nullptr, IDC_WAIT));
      return TRUE;
    case WM_SETFOCUS:
      if (dynamic_cast<Dialog*>(w)) FocusControl(*w, hwnd);
      return 0;
    case WM_CLOSE: w->WindowProc(WM_CLOSE, 0, 0); return 0;
    case WM_DEVICECHANGE: case WM_DISPLAYCHANGE:
      if (IsTopLevelWindow(*w)) return w->WindowProc(msg, wparam, lparam);
      break;
    case WM_MOVE: case WM_SIZE: FollowFrame(*w, hwnd, msg, wparam); break;
    case WM_DPICHANGED:
      if (IsTopLevelWindow(*w)) ScaleToDpi(*w, HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam), hwnd);
      return 0;
    default: break;
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

LRESULT CALLBACK CanvasProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!g_backend) return DefWindowProcW(hwnd, msg, wparam, lparam);
  return g_backend->CanvasMessage(hwnd, msg, wparam, lparam);
}

LRESULT CALLBACK WakeProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!g_backend) return DefWindowProcW(hwnd, msg, wparam, lparam);
  switch (msg) {
    case kShowChanges: g_backend->ShowChanges(); return 0;
    case kLayerWork: g_backend->RunLayerWork(); return 0;
    case WM_TIMER:
      if (wparam == kModalPumpTimer) g_backend->RunLayerWork();
      return 0;
    default: return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

void RegisterClasses() {
  WNDCLASSEXW canvas{};
  canvas.cbSize = sizeof(canvas);
  canvas.style = CS_DBLCLKS;
  canvas.lpfnWndProc = CanvasProc;
  canvas.hInstance = GetModuleHandleW(nullptr);
  canvas.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  canvas.lpszClassName = kCanvasClass;
  RegisterClassExW(&canvas);
  WNDCLASSEXW wake{};
  wake.cbSize = sizeof(wake);
  wake.lpfnWndProc = WakeProc;
  wake.hInstance = GetModuleHandleW(nullptr);
  wake.lpszClassName = kWakeClass;
  RegisterClassExW(&wake);
}

}  // namespace

void Install() {
  if (g_backend) return;
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  RegisterClasses();
  auto backend = std::make_unique<Win32Backend>();
  g_backend = backend.get();
  UseBackend(std::move(backend));
}

void ProcessEvents() {
  if (g_backend) g_backend->ProcessEvents();
}

HWND HandleOf(const Window& window) {
  if (!g_backend) return nullptr;
  g_backend->ShowChanges();
  return g_backend->Find(window);
}

int PaintCount(const Window& window) {
  if (!g_backend) return 0;
  auto it = g_backend->PaintCounts().find(window.GetHandle());
  return it == g_backend->PaintCounts().end() ? 0 : it->second;
}

}  // namespace ui::win32
