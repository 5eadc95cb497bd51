#include "ui/dialog_manager.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "loop.h"
#include "platform/display.h"
#include "ui/controls.h"
#include "ui/dialog.h"

namespace ui {

namespace {

Window& TopLevelOf(Window& w) {
  Window* top = &w;
  while (!detail::IsTopLevel(*top)) top = top->GetParent();
  return *top;
}

// Shown, and so are its parents below `top` (which may itself be hidden
// still, as a dialog is while it initialises).
bool ShownWithin(const Window& w, const Window& top) {
  for (const Window* p = &w; p && p != &top; p = p->GetParent())
    if (!p->IsShown()) return false;
  return true;
}

// Static text, pictures, group boxes and progress bars never take the focus.
bool TakesFocus(const Window& w, const Window& top) {
  if (auto* control = dynamic_cast<const Control*>(&w)) switch (control->Kind()) {
      case ControlKind::Static: case ControlKind::Picture: case ControlKind::GroupBox: case ControlKind::ProgressBar:
        return false;
      default: break;
    }
  return w.IsWindowEnabled() && ShownWithin(w, top);
}

// Every control inside `container`, in tab order; a dialog inside it is a
// control parent: its controls take its place.
void CollectControls(const Window& container, std::vector<Window*>& out) {
  for (Window* child : container.Children()) {
    if (!(child->GetStyle() & style::WS_CHILD)) continue;  // an owned pop-up
    if (dynamic_cast<Dialog*>(child)) CollectControls(*child, out);
    else out.push_back(child);
  }
}

std::vector<Window*> ControlsOf(const Window& container) {
  std::vector<Window*> controls;
  CollectControls(container, controls);
  return controls;
}

bool IsRadio(const Window& w) {
  auto* control = dynamic_cast<const Control*>(&w);
  return control && control->Kind() == ControlKind::Radio;
}

bool IsPlainPushButton(const Window& w) {
  auto* button = dynamic_cast<const Button*>(&w);
  if (!button || button->Kind() != ControlKind::Button) return false;
  const Style type = button->GetStyle() & style::BS_TYPEMASK;
  return type == style::BS_PUSHBUTTON || type == style::BS_DEFPUSHBUTTON;
}

// Controls that use the arrow keys themselves, as their WM_GETDLGCODE says.
bool WantsArrows(const Window& w) {
  auto* control = dynamic_cast<const Control*>(&w);
  if (!control) return false;
  switch (control->Kind()) {
    case ControlKind::Slider: case ControlKind::ListView: case ControlKind::ComboBox: case ControlKind::ListBox:
    case ControlKind::Edit:
      return true;
    default: return false;
  }
}

// The group of the control at `at`: from the WS_GROUP control at or before it up to the next one.
std::pair<std::size_t, std::size_t> GroupAround(const std::vector<Window*>& controls, std::size_t at) {
  std::size_t first = at;
  while (first > 0 && !(controls[first]->GetStyle() & style::WS_GROUP)) --first;
  std::size_t end = at + 1;
  while (end < controls.size() && !(controls[end]->GetStyle() & style::WS_GROUP)) ++end;
  return {first, end};
}

// A radio button is a tab stop when its group has one and it is the group's
// checked button, or its first when none is checked.
bool IsRadioTabStop(const std::vector<Window*>& controls, std::size_t at, const Window& top) {
  auto [first, end] = GroupAround(controls, at);
  const Window* stop = nullptr;
  bool group_has_stop = false;
  for (std::size_t i = first; i < end; ++i) {
    const Window& w = *controls[i];
    if (!IsRadio(w)) continue;
    group_has_stop = group_has_stop || (w.GetStyle() & style::WS_TABSTOP);
    if (!TakesFocus(w, top)) continue;
    if (!stop) stop = &w;
    if (static_cast<const Button&>(w).GetCheck()) {
      stop = &w;
      break;
    }
  }
  return group_has_stop && stop == controls[at];
}

bool IsTabStop(const std::vector<Window*>& controls, std::size_t at, const Window& top) {
  const Window& w = *controls[at];
  if (!TakesFocus(w, top)) return false;
  if (IsRadio(w)) return IsRadioTabStop(controls, at, top);
  return w.GetStyle() & style::WS_TABSTOP;
}

// The dialog a control sits in; nullptr for a top-level window.
Dialog* DialogOf(Window& w) {
  for (Window* c = &w; !detail::IsTopLevel(*c); c = c->GetParent())
    if (auto* dialog = dynamic_cast<Dialog*>(c->GetParent())) return dialog;
  return nullptr;
}

Dialog* NearestTopLevelDialog(Window& w) { return dynamic_cast<Dialog*>(&TopLevelOf(w)); }

void SetPushStyle(Window& button, bool is_default) {
  button.ModifyStyle(style::BS_TYPEMASK, is_default ? style::BS_DEFPUSHBUTTON : style::BS_PUSHBUTTON);
}

// The focused push button is its dialog's default one; elsewhere in the
// dialog the focus gives the default back to the dialog's own (DM_GETDEFID).
void MarkDefaultButton(Dialog& dialog, const Window* focused_button) {
  for (Window* c : dialog.Children())
    if (IsPlainPushButton(*c))
      SetPushStyle(*c, focused_button ? c == focused_button : c->GetDlgCtrlID() == dialog.GetDefID());
}

bool PressEnter(Window& focus) {
  if (IsPlainPushButton(focus) && focus.GetParent()) {
    focus.GetParent()->Command(focus.GetDlgCtrlID(), BN_CLICKED);
    return true;
  }
  Dialog* top = NearestTopLevelDialog(focus);
  if (Dialog* dialog = DialogOf(focus); dialog && dialog->GetDefID() != 0) {
    Window* def = dialog->GetDlgItem(dialog->GetDefID());
    if (!def || def->IsWindowEnabled()) dialog->Command(dialog->GetDefID(), BN_CLICKED);
    return true;
  }
  if (top) top->Command(IDOK, BN_CLICKED);
  return true;
}

bool MoveInGroup(Window& focus, bool previous) {
  Window* next = NextGroupItem(focus, previous);
  if (!next) return true;
  auto* radio = dynamic_cast<Button*>(next);
  if (radio && IsRadio(*radio) && (radio->GetStyle() & style::BS_TYPEMASK) == style::BS_AUTORADIOBUTTON &&
      !radio->GetCheck())
    radio->UserClick();
  else
    next->SetFocus();
  return true;
}

Window* FirstTabItem(Dialog& dialog) {
  const std::vector<Window*> controls = ControlsOf(dialog);
  Window& top = TopLevelOf(dialog);
  for (std::size_t i = 0; i < controls.size(); ++i)
    if (IsTabStop(controls, i, top)) return controls[i];
  return nullptr;
}

// Where a top-level dialog's focus goes when it is given it or made active.
Window* RestoredFocus(Dialog& top) {
  if (Window* last = top.LastFocus(); last && TakesFocus(*last, top)) return last;
  return FirstTabItem(top);
}

struct LastPress {
  Window::Handle window = 0;
  Point at;
  std::uint64_t time = 0;
};
LastPress g_last_press;

}  // namespace

int Dialog::GetDefID() const { return def_id_; }

Window* Dialog::LastFocus() const { return detail::Find(last_focus_); }

void Dialog::SetDefID(int id) {
  def_id_ = id;
  const Window* focused = detail::Find(detail::FocusHandle());
  MarkDefaultButton(*this, focused && focused->GetParent() == this && IsPlainPushButton(*focused) ? focused : nullptr);
}

bool PressKey(Window& focus, int vk, unsigned modifiers) {
  if (modifiers & kAlt) {
    if (vk != VK_F4) return false;
    RequestClose(TopLevelOf(focus));
    return true;
  }
  for (Window* w = &focus; w; w = w->GetParent()) {
    if (w->KeyDown(vk)) return true;
    if (detail::IsTopLevel(*w)) break;
  }
  switch (vk) {
    case VK_RETURN: return PressEnter(focus);
    case VK_ESCAPE:
      if (Dialog* top = NearestTopLevelDialog(focus)) {
        top->Command(IDCANCEL, BN_CLICKED);
        return true;
      }
      return false;
    case VK_TAB:
      if (Window* next = NextTabItem(focus, &focus, modifiers & kShift)) next->SetFocus();
      return true;
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
      if (WantsArrows(focus) || !(focus.GetStyle() & style::WS_CHILD)) return false;
      return MoveInGroup(focus, vk == VK_LEFT || vk == VK_UP);
    default: return false;
  }
}

void RequestClose(Window& top_level) {
  if (top_level.IsWindow() && top_level.IsWindowEnabled()) top_level.PostMessage(WM_CLOSE);
}

Window* NextTabItem(Window& within, const Window* from, bool previous) {
  Window& top = TopLevelOf(within);
  const std::vector<Window*> controls = ControlsOf(top);
  const auto n = controls.size();
  if (n == 0) return nullptr;
  const auto found = std::find(controls.begin(), controls.end(), from);
  std::size_t at = found == controls.end() ? (previous ? 0 : n - 1) : static_cast<std::size_t>(found - controls.begin());
  for (std::size_t step = 1; step <= n; ++step) {
    const std::size_t i = previous ? (at + n - step) % n : (at + step) % n;
    if (IsTabStop(controls, i, top)) return controls[i];
  }
  return nullptr;
}

Window* NextGroupItem(const Window& from, bool previous) {
  Window& top = TopLevelOf(const_cast<Window&>(from));
  const std::vector<Window*> controls = ControlsOf(top);
  const auto found = std::find(controls.begin(), controls.end(), &from);
  if (found == controls.end()) return nullptr;
  const auto at = static_cast<std::size_t>(found - controls.begin());
  auto [first, end] = GroupAround(controls, at);
  const std::size_t size = end - first;
  for (std::size_t step = 1; step < size; ++step) {
    const std::size_t offset = at - first;
    const std::size_t i = first + (previous ? (offset + size - step) % size : (offset + step) % size);
    if (TakesFocus(*controls[i], top)) return controls[i];
  }
  return nullptr;
}

void FocusFirstTabItem(Dialog& dialog) {
  if (Window* first = FirstTabItem(dialog)) first->SetFocus();
}

void ActivateTopLevel(Window& within) {
  Window& top = TopLevelOf(within);
  if (!top.IsWindow() || !top.IsWindowEnabled()) return;
  auto* dialog = dynamic_cast<Dialog*>(&top);
  Window* to = dialog ? RestoredFocus(*dialog) : nullptr;
  (to ? to : &top)->SetFocus();
}

namespace detail {

void FollowFocus(Window* before, Window& now) {
  if (auto* page = dynamic_cast<Dialog*>(&now); page && page->GetStyle() & style::WS_CHILD) {
    // A page given the focus passes it on to the control that last had it
    // there; one the user has not been in leaves the focus where it was.
    Window& top = TopLevelOf(*page);
    if (Window* last = page->LastFocus(); last && TakesFocus(*last, top)) return last->SetFocus();
    if (before && before->IsWindow() && &TopLevelOf(*before) == &top) before->SetFocus();
    return;
  }
  if (auto* top = dynamic_cast<Dialog*>(&now)) {
    // A top-level dialog passes it on to that control, or to its first tab stop.
    if (Window* to = RestoredFocus(*top)) to->SetFocus();
    return;
  }
  Dialog* dialog = DialogOf(now);
  if (dialog) dialog->RememberFocus(now);
  // The top-level dialog keeps the control too, wherever inside it (a page's), as the one to go back to.
  if (Dialog* top = NearestTopLevelDialog(now); top && top != dialog) top->RememberFocus(now);
  if (before && before->IsWindow())
    if (Dialog* old = DialogOf(*before); old && old != dialog) MarkDefaultButton(*old, nullptr);
  if (dialog) MarkDefaultButton(*dialog, IsPlainPushButton(now) ? &now : nullptr);
}

}  // namespace detail

Frame FrameOf(const Window& top_level) {
  const Style s = top_level.GetStyle();
  Frame frame;
  frame.caption = (s & style::WS_CAPTION) == style::WS_CAPTION;
  frame.system_menu = frame.caption && (s & style::WS_SYSMENU);
  frame.minimize_box = frame.system_menu && (s & style::WS_MINIMIZEBOX);
  frame.maximize_box = frame.system_menu && (s & style::WS_MAXIMIZEBOX);
  frame.sizing_border = s & style::WS_THICKFRAME;
  return frame;
}

bool IsDoubleClickPress(const Window& window, Point screen, std::uint64_t time_ms) {
  const LastPress last = g_last_press;
  const bool is_double = last.window == window.GetHandle() && time_ms - last.time < platform::display::double_click_time() &&
                         std::abs(screen.x - last.at.x) * 2 < static_cast<int>(platform::display::double_click_width()) &&
                         std::abs(screen.y - last.at.y) * 2 < static_cast<int>(platform::display::double_click_height());
  // The press that made a double click starts no other one.
  g_last_press = is_double ? LastPress{} : LastPress{window.GetHandle(), screen, time_ms};
  return is_double;
}

}  // namespace ui
