// The multi-monitor page: the displays of the system and the split layouts
// that resistive panels are mapped to.
#pragma once
#include "SettingsPage.h"

class MonitorDlg : public SettingsPage {
 public:
  MonitorDlg();
  void ShowPage() override;

 protected:
  bool OnInitDialog() override;
};
