// The advanced page: calibrations, the device search, the system tool and the
// touch-information transfers of a resistive controller.
#pragma once
#include "SettingsPage.h"

class AdvanceDlg : public SettingsPage {
 public:
  AdvanceDlg();
  void UpdateGUILanguage() override;
  void ShowPage() override;
};
