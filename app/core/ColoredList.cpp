/*
 * Sets the cell colours of the factory word table while it compares words.
 */
#include "ColoredList.h"

#include "TouchWords.h"

namespace {
constexpr int kCurrentWordColumn = 1;
}

void CColoredList::OnCustomDrawCell(ui::CellDraw& cell) {
  if (ListMode != kComparing) return;
  // The row check keeps both word tables from being indexed out of range.
  const bool changed = cell.column == kCurrentWordColumn && cell.row >= 0 && cell.row < kTouchWordCount &&
                       PreviousWords[cell.row] != CurrentWords[cell.row];
  cell.text = changed ? kChangedWordColor : ui::Rgb(0, 0, 0);
  cell.background = ui::Rgb(255, 255, 255);
}
