// The sound page, shared by both controller families: buzzer or host audio,
// frequency, duration, and whether pen down and pen up play.
#pragma once
#include "SettingsPage.h"
#include "SoundValues.h"

class SoundDlg : public SettingsPage {
 public:
  SoundDlg();
  void UpdateGUILanguage() override;
  void ShowPage() override;

 protected:
  void OnCommand(int id, int code) override;
  ui::LResult OnNotify(int id, const ui::Notify& n) override;

 private:
  void AnnounceSoundChange();
  void ChoosePlayMethod(int method);
  void ChoosePenSound();
  void ShowPlayMethod(int method);
  void ShowBeepOn(int beep_on);
  void ShowNumber(int edit, int value);
  void ShowSliderValue(ui::Slider& slider, int edit, ResParam value);
  // The slider's edit follows the thumb; a stored value beyond the slider's
  // range stays shown until the thumb moves.
  void SliderDrawn(int slider, int edit, ResParam value);
  void SliderReleased(int slider, int edit, ResParam value);

  SoundValues values_;
};
