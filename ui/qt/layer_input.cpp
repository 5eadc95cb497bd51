#include "layer_input.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

#include "ui/dialog_manager.h"

namespace ui::qt {

namespace {

unsigned ModifiersOf(const QKeyEvent& e) {
  unsigned modifiers = 0;
  if (e.modifiers() & Qt::ShiftModifier || e.key() == Qt::Key_Backtab) modifiers |= kShift;
  if (e.modifiers() & Qt::AltModifier) modifiers |= kAlt;
  return modifiers;
}

}  // namespace

int VirtualKey(int qt_key) {
  switch (qt_key) {
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_F4: return VK_F4;
    case Qt::Key_F5: return VK_F5;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    default: return 0;
  }
}

bool LayerInput::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      // Once, at the focused widget: a key its widget leaves goes on to the parents.
      if (watched != QApplication::focusWidget()) return false;
      auto& key = static_cast<QKeyEvent&>(*event);
      const int vk = VirtualKey(key.key());
      Window* window = vk ? window_of_(watched) : nullptr;
      return window && PressKey(*window, vk, ModifiersOf(key));
    }
    case QEvent::FocusIn: {
      Window* window = window_of_(watched);
      if (!window) return false;
      // The window came back to the front: the dialog manager, not the widget
      // Qt kept or chose, decides where its focus goes.
      if (static_cast<QFocusEvent&>(*event).reason() == Qt::ActiveWindowFocusReason) ActivateTopLevel(*window);
      else if (!window->HasFocus()) window->SetFocus();  // the user clicked a control
      return false;
    }
    default: return false;
  }
}

}  // namespace ui::qt
