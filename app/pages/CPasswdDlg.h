// The factory password dialog.
#pragma once
#include "resource.h"
#include "ui/dialog.h"

class CPasswdDlg : public ui::Dialog {
 public:
  CPasswdDlg() : ui::Dialog(IDD_PASSWD_DLG) {}
};
