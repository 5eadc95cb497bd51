// A group box drawn as Windows draws one: an etched frame whose top line runs
// through the middle of the caption, the caption at the left.
#pragma once
#include <QGroupBox>

namespace ui::qt {

class EtchedGroupBox : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  // The style's frame is a scaled picture: drawing it loads the image
  // plugins and starts the thread pool, at every program's first paint.
  void paintEvent(QPaintEvent*) override;
};

}  // namespace ui::qt
