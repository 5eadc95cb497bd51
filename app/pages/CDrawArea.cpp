/*
 * Handles hit testing, the colour toggle and painting for the test square; fColor 1 paints blue
 * and any other value paints green.
 */
#include "CDrawArea.h"

bool CDrawArea::StrictlyInside(ui::Point p) const {
  const ui::Rect r = RectInParent();
  return r.left < p.x && p.x < r.right && r.top < p.y && p.y < r.bottom;
}

void CDrawArea::ToggleColor() {
  fColor = fColor == 1 ? 2 : 1;
  Invalidate(true);
}

void CDrawArea::OnPaint(ui::Canvas& canvas) { canvas.FillRect(GetClientRect(), fColor == 1 ? kBlue : kGreen); }
