// The drawing of a controller's calibration values.
#pragma once
#include "resource.h"
#include "ui/dialog.h"

class CDrawDlg : public ui::Dialog {
 public:
  CDrawDlg() : ui::Dialog(IDD_DRAW_DLG) {}
};
