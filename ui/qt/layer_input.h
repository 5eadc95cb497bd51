// Keys and focus changes of the program's widgets, handed to the dialog
// manager before the widgets see them, as Windows' dialog manager sees a
// dialog's keys before its controls do.
#pragma once
#include <QObject>
#include <functional>

#include "ui/window.h"

namespace ui::qt {

class LayerInput : public QObject {
 public:
  // `window_of` gives the layer window a widget shows, or nullptr for
  // widgets that are not the layer's (message boxes, file dialogs, menus).
  explicit LayerInput(std::function<Window*(QObject*)> window_of) : window_of_(std::move(window_of)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<Window*(QObject*)> window_of_;
};

// The layer's key for a Qt key, 0 for keys the layer leaves alone.
int VirtualKey(int qt_key);

}  // namespace ui::qt
