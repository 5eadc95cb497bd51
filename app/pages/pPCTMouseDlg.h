// The PCT mouse and click page: HID mode, click modes, right click and double click.
#pragma once
#include "SettingsPage.h"

class pPCTMouseDlg : public SettingsPage {
 public:
  pPCTMouseDlg();
  void UpdateGUILanguage() override;
};
