// The factory page: touch sensitivity, sensor wiring and the controller's EEPROM words.
#pragma once
#include "SettingsPage.h"

class EngDlg : public SettingsPage {
 public:
  EngDlg();
  void UpdateGUILanguage() override;
};
