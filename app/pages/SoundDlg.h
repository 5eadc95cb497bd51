// The sound page, shared by both controller families: buzzer or host audio,
// frequency, duration, and whether pen down and pen up play.
#pragma once
#include "SettingsPage.h"

class SoundDlg : public SettingsPage {
 public:
  SoundDlg();
  void UpdateGUILanguage() override;
};
