// A device button: an owner-drawn push button that stays pressed (sunken)
// while its controller is the selected one.
#pragma once
#include "ui/controls.h"

class CToggleButton : public ui::Button {
 public:
  int selected = 0;

 protected:
  // The press marks the button selected before the click reaches the parent.
  void OnLButtonDown(ui::Point p) override;
  void DrawItem(ui::Canvas& canvas, const ui::DrawItemState& state) override;
};
