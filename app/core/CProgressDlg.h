// The touch-information transfer dialog.
#pragma once
#include "resource.h"
#include "ui/dialog.h"

class CProgressDlg : public ui::Dialog {
 public:
  CProgressDlg() : ui::Dialog(IDD_PROGRESS_DLG) {}
};
