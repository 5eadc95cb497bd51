// The double-click test square of both mouse pages: a plain static control
// that fills itself blue, or green after an odd number of double-clicks inside
// it. It passes mouse input to its page, which decides what hit it.
#pragma once
#include "ui/controls.h"

class CDrawArea : public ui::Static {
 public:
  static constexpr ui::Color kBlue = ui::Rgb(0, 0, 250);
  static constexpr ui::Color kGreen = ui::Rgb(0, 250, 0);

  // Width and height of the square for a double-click area in pixels.
  static int SideFor(int area) { return area * 2 / 3; }

  // True when a point in the parent's client coordinates lies strictly inside
  // the square; a point on its border is outside.
  bool StrictlyInside(ui::Point p) const;
  // Blue to green or back, then a repaint with erase.
  void ToggleColor();

  int fColor = 1;

 protected:
  void OnPaint(ui::Canvas& canvas) override;
};
