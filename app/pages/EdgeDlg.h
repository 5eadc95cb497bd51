// The edge compensation page: the four edge values of a resistive controller.
#pragma once
#include "SettingsPage.h"

class EdgeDlg : public SettingsPage {
 public:
  EdgeDlg();
  void UpdateGUILanguage() override;
  void ShowPage() override;

 protected:
  bool OnInitDialog() override;
};
