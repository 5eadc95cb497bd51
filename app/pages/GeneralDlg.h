// The resistive information page: the program's version, the controller's
// firmware, interface, sensor type, display and rotation; it starts the
// 9-point calibration and the drawing test for the controller.
#pragma once
#include "SettingsPage.h"

class GeneralDlg : public SettingsPage {
 public:
  GeneralDlg();
  void UpdateGUILanguage() override;
  void ShowPage() override;

 protected:
  // The first refresh comes with the first paint.
  bool OnInitDialog() override;
  void OnCommand(int id, int code) override;
};
