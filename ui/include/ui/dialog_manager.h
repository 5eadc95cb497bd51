// The dialog manager's rules, the same for every backend: where the keyboard
// goes (tab stops, groups, the default push button, Enter, Esc, Alt+F4),
// what closing a window does, the frame a window's styles ask for and when
// two clicks are a double click. Backends hand their native input to these
// and show what they decide.
#pragma once
#include <cstdint>

#include "ui/window.h"

namespace ui {

class Dialog;

// Modifier keys held with a key.
enum KeyModifier : unsigned { kShift = 0x1, kAlt = 0x2 };

// A key pressed with `focus` focused. Without Alt: each window from the focus
// up to its top-level window sees OnKeyDown first; unless one handles it, the
// dialog manager does: Tab moves to the next tab stop (Shift: the previous),
// arrows move within the focused control's group (an automatic radio button
// is checked as the focus reaches it) unless the control takes arrows
// itself, Enter presses the focused push button, else the dialog's default
// button, else it is IDOK, and Esc is IDCANCEL; both go to the nearest
// top-level dialog. With Alt, F4 closes the top-level window. True when the
// key was used; false leaves it to the control.
bool PressKey(Window& focus, int vk, unsigned modifiers = 0);

// The user asks to close a top-level window (its close box, its system menu,
// the window manager): a WM_CLOSE is posted to it, unless it is disabled (a
// modal dialog of its own is open), as Windows sends none then.
void RequestClose(Window& top_level);

// The controls the keyboard reaches from `within`'s top-level window, in tab
// order. Dialogs inside it are part of it (control parents). A radio group
// has one tab stop: its checked button, or its first.
Window* NextTabItem(Window& within, const Window* from, bool previous);
// The next (or previous) control of `from`'s group, wrapping round in it; a
// group runs from a WS_GROUP control to the next one. nullptr when alone.
Window* NextGroupItem(const Window& from, bool previous);
// Gives the focus to a dialog's first tab stop, as a dialog whose
// initialisation asked for the default focus gets it.
void FocusFirstTabItem(Dialog& dialog);
// `within`'s top-level window becomes the active one (shown, or brought to
// the front): a dialog gives the focus back to the control that had it last,
// or to its first tab stop when that one is gone, hidden or disabled; another
// window takes the focus itself. A disabled window is left alone.
void ActivateTopLevel(Window& within);

// What a top-level window's frame has, from its styles.
struct Frame {
  bool caption = false;      // WS_CAPTION: a title bar
  bool system_menu = false;  // WS_SYSMENU with a caption: the menu and the close box
  bool minimize_box = false;
  bool maximize_box = false;
  bool sizing_border = false;  // WS_THICKFRAME: the user can resize it
};
Frame FrameOf(const Window& top_level);

// A left-button press at a screen point at a platform clock time: true when
// it is the second press of a double click on the same window, within the
// system's double-click time and rectangle. A double click's press does not
// start another.
bool IsDoubleClickPress(const Window& window, Point screen, std::uint64_t time_ms);

}  // namespace ui
