// The factory page's word table: while the list compares (list mode 2), a
// row whose current word differs from its previous word shows its current
// value in red; every other cell is black on white. In other modes the
// list's own colours stand.
#pragma once
#include "ui/controls.h"

inline constexpr ui::Color kChangedWordColor = ui::Rgb(255, 0, 0);

class CColoredList : public ui::ListView {
 protected:
  void OnCustomDrawCell(ui::CellDraw& cell) override;
};
