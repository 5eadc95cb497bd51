// The resistive mouse page: HID mode, report mode, right click and double click.
#pragma once
#include "SettingsPage.h"

class MouseDlg : public SettingsPage {
 public:
  MouseDlg();
  void UpdateGUILanguage() override;
};
