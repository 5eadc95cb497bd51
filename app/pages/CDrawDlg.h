// The drawing of a controller's calibration values: the 25 points held in the
// first 50 current words, numbered and joined as a 5 x 5 mesh.
#pragma once
#include <cstdint>
#include <span>

#include "ui/dialog.h"
// resource.h after the dialog layer: its IDOK is a macro.
#include "resource.h"

class CDrawDlg : public ui::Dialog {
 public:
  CDrawDlg() : ui::Dialog(IDD_DRAW_DLG) {}

 protected:
  void OnPaint(ui::Canvas& canvas) override;
};

// Points are X, Y word pairs in 0..4095, scaled into `frame`.
void DrawCalibrationGrid(ui::Canvas& canvas, const ui::Rect& frame, std::span<const std::int32_t> words);
