// The factory password dialog: Enter checks the typed text and, when it is
// the factory password, unlocks the factory page for the rest of the run;
// either way the field is emptied for the next attempt.
#pragma once
#include "ui/dialog.h"
// resource.h after the dialog layer: its IDOK is a macro.
#include "resource.h"

class CPasswdDlg : public ui::Dialog {
 public:
  CPasswdDlg() : ui::Dialog(IDD_PASSWD_DLG) {}
  // Shown with the focus in the password field, so that typing goes there at once.
  void Open();

 protected:
  void OnPaint(ui::Canvas& canvas) override;
  bool OnKeyDown(int vk) override;
};
