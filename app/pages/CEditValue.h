// The value-entry dialog for one EEPROM word.
#pragma once
#include "resource.h"
#include "ui/dialog.h"

class CEditValue : public ui::Dialog {
 public:
  CEditValue() : ui::Dialog(IDD_VALUEDLG) {}
};
