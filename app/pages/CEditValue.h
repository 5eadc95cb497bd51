// The value-entry dialog for one EEPROM word: OK hands the typed number to
// the main window (which passes it to the factory page); both buttons hide it.
#pragma once
#include <functional>

#include "ui/dialog.h"
// resource.h after the dialog layer: its IDOK is a macro.
#include "resource.h"

class CEditValue : public ui::Dialog {
 public:
  CEditValue() : ui::Dialog(IDD_VALUEDLG) {}

  // Runs when the dialog is cancelled, so its opener can undo what it
  // disabled while the dialog was open.
  void SetCancelHandler(std::function<void()> handler) { on_cancel_ = std::move(handler); }

 protected:
  void OnOK() override;
  void OnCancel() override;

 private:
  std::function<void()> on_cancel_;
};
