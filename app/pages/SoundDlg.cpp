/*
 * Shows and edits the active controller's sound settings through SoundValues: the play-method
 * radios, the pen-down and pen-up checks, and the frequency and duration sliders with read-only
 * edits beside them. ShowPage reads every value afresh. Each click or slider release stores one
 * value and shows what SoundValues reports back. When the value changed, it also tells the sound
 * component and repaints the page. Nothing is read or stored while ActiveDevice is 0.
 */
#include "SoundDlg.h"

#include <algorithm>
#include <string>

#include "AppState.h"
#include "Libraries.h"
#include "ServiceAnswer.h"
#include "platform/os.h"
#include "resource.h"

namespace {

constexpr int kFrequencyMin = 500, kFrequencyMax = 3000, kFrequencyTick = 100;
constexpr int kDurationMin = 5, kDurationMax = 50, kDurationTick = 5;
// PlayMethod values for the two radios, and the BeepOn bits: 1 pen down, 2 pen up, 3 both.
constexpr int kBuzzer = 1, kAudio = 2;
constexpr int kPenDown = 1, kPenUp = 2;
constexpr std::uint32_t kAcknowledgeMs = 1000;  // the sound component's answer
constexpr std::uint32_t kSliderPauseMs = 50;

const Caption kCaptions[] = {
    {IDC_SOUND_SOURCE_GROUP, L"SOUND_PAGE", L"ONPAINT_TITLE_1"},
    {IDC_BUZZER, L"SOUND_PAGE", L"IDC_BUZZER"},
    {IDC_AUDIO, L"SOUND_PAGE", L"IDC_AUDIO"},
    {IDC_FREQ_STATIC, L"SOUND_PAGE", L"IDC_FREQ_STATIC", L"", L" (Hz)"},
    {IDC_DURATION_STATIC, L"SOUND_PAGE", L"IDC_DURATION_STATIC", L"", L" (ms)"},
    {IDC_PLAY_SOUND_GROUP, L"SOUND_PAGE", L"ONPAINT_TITLE_2"},
    {IDC_PENDOWN, L"SOUND_PAGE", L"IDC_PENDOWN"},
    {IDC_PENUP, L"SOUND_PAGE", L"IDC_PENUP"},
    {IDC_CHANGE_AUDIO_DOWNSOUND, L"SOUND_PAGE", L"IDC_CHANGE_AUDIO_DOWNSOUND"},
    {IDC_CHANGE_AUDIO_UPSOUND, L"SOUND_PAGE", L"IDC_CHANGE_AUDIO_UPSOUND"},
    {IDC_TESTSOUND_BUTTON, L"SOUND_PAGE", L"IDC_TESTSOUND_BUTTON"},
};

// Tells the component that plays the sounds to take the new settings and
// gives it a second to say it has.
void WaitForSoundAnswer() { AwaitServiceAnswer(res::SendUpdateSoundMsg(), kAcknowledgeMs); }

}  // namespace

SoundDlg::SoundDlg() : SettingsPage(IDD_SOUND_DLG) {}

void SoundDlg::UpdateGUILanguage() {
  // Ranges are set here as well as in ShowPage; the three audio-change buttons are hidden again on
  // each language change.
  Item<ui::Slider>(IDC_DURATION_SLIDER).SetRange(kDurationMin, kDurationMax);
  Item<ui::Slider>(IDC_FREQ_SLIDER).SetRange(kFrequencyMin, kFrequencyMax);
  ApplyFontToAll();
  ApplyCaptions(kCaptions);
  ShowItems({IDC_PENDOWN, IDC_PENUP, IDC_AUDIO, IDC_BUZZER, IDC_FREQ_STATIC, IDC_DURATION_STATIC}, true);
  ShowItems({IDC_CHANGE_AUDIO_DOWNSOUND, IDC_CHANGE_AUDIO_UPSOUND, IDC_TESTSOUND_BUTTON}, false);
}

void SoundDlg::ShowPage() {
  auto& frequency = Item<ui::Slider>(IDC_FREQ_SLIDER);
  auto& duration = Item<ui::Slider>(IDC_DURATION_SLIDER);
  frequency.SetRange(kFrequencyMin, kFrequencyMax);
  frequency.SetTicFreq(kFrequencyTick);
  duration.SetRange(kDurationMin, kDurationMax);
  duration.SetTicFreq(kDurationTick);
  // Without an active controller the sliders get their ranges but keep whatever values and checks
  // they showed before.
  if (ActiveDevice == 0) return;
  values_.Refresh();
  const int method = values_.Get(PlayMethod);
  ShowPlayMethod(method);
  // Any other stored method, such as 0, leaves both sliders disabled.
  EnableItems({IDC_DURATION_SLIDER, IDC_FREQ_SLIDER}, method == kBuzzer || method == kAudio);
  ShowBeepOn(values_.Get(BeepOn));
  ShowSliderValue(duration, IDC_DURATION_EDIT, Duration);
  ShowSliderValue(frequency, IDC_FREQ_EDIT, Frequency);
}

void SoundDlg::ShowSliderValue(ui::Slider& slider, int edit, ResParam value) {
  ShowNumber(edit, values_.Get(value));
  // The edit only mirrors the slider; values reach the controller through the slider alone.
  GetDlgItem(edit)->EnableWindow(false);
  GetDlgItem(edit)->ShowWindow(true);
  slider.SetPos(values_.Get(value));
  slider.ShowWindow(true);
}

void SoundDlg::ShowPlayMethod(int method) {
  Item<ui::Button>(IDC_BUZZER).SetCheck(method == kBuzzer);
  Item<ui::Button>(IDC_AUDIO).SetCheck(method == kAudio);
}

void SoundDlg::ShowBeepOn(int beep_on) {
  // A BeepOn outside 0..3 clears both checks instead of showing stray bits.
  const bool known = beep_on >= 0 && beep_on <= (kPenDown | kPenUp);
  Item<ui::Button>(IDC_PENDOWN).SetCheck(known && (beep_on & kPenDown));
  Item<ui::Button>(IDC_PENUP).SetCheck(known && (beep_on & kPenUp));
}

void SoundDlg::ShowNumber(int edit, int value) { GetDlgItem(edit)->SetWindowText(std::to_wstring(value)); }

void SoundDlg::OnCommand(int id, int code) {
  if (code != ui::BN_CLICKED) return SettingsPage::OnCommand(id, code);
  if (id == IDC_BUZZER) return ChoosePlayMethod(kBuzzer);
  if (id == IDC_AUDIO) return ChoosePlayMethod(kAudio);
  if (id == IDC_PENDOWN || id == IDC_PENUP) return ChoosePenSound();
  SettingsPage::OnCommand(id, code);
}

ui::LResult SoundDlg::OnNotify(int id, const ui::Notify& n) {
  const bool frequency = id == IDC_FREQ_SLIDER;
  if (!frequency && id != IDC_DURATION_SLIDER) return SettingsPage::OnNotify(id, n);
  const int edit = frequency ? IDC_FREQ_EDIT : IDC_DURATION_EDIT;
  const ResParam value = frequency ? Frequency : Duration;
  // Every repaint of a slider refreshes its edit; only a release of the thumb stores a value.
  if (n.code == ui::NM_CUSTOMDRAW) SliderDrawn(id, edit, value);
  if (n.code == ui::NM_RELEASEDCAPTURE) SliderReleased(id, edit, value);
  return 0;
}

// The sound component hears of the change; the page then shows every value in
// force, since the library may have replaced more than the one changed.
void SoundDlg::AnnounceSoundChange() {
  WaitForSoundAnswer();
  Invalidate(true);
}

void SoundDlg::ChoosePlayMethod(int method) {
  if (ActiveDevice == 0) return;
  const bool changed = method != values_.Get(PlayMethod);
  if (changed) {
    // The radios are set to the read-back method when it is buzzer or audio; any other read-back
    // leaves them as they are.
    const int now = values_.Change(PlayMethod, method);
    if (now == kBuzzer || now == kAudio) ShowPlayMethod(now);
  }
  // The sliders are enabled even when the click repeats the stored method.
  EnableItems({IDC_DURATION_SLIDER, IDC_FREQ_SLIDER}, true);
  if (changed) AnnounceSoundChange();
}

void SoundDlg::ChoosePenSound() {
  if (ActiveDevice == 0) return;
  // The checks already hold the user's click, so the wanted BeepOn is built from them: both
  // checked gives 3.
  const int chosen = (Item<ui::Button>(IDC_PENDOWN).GetCheck() ? kPenDown : 0) |
                     (Item<ui::Button>(IDC_PENUP).GetCheck() ? kPenUp : 0);
  const bool changed = chosen != values_.Get(BeepOn);
  // Showing the read-back value undoes a check that was not kept.
  ShowBeepOn(changed ? values_.Change(BeepOn, chosen) : values_.Get(BeepOn));
  if (changed) AnnounceSoundChange();
}

void SoundDlg::SliderDrawn(int slider, int edit, ResParam value) {
  auto& s = Item<ui::Slider>(slider);
  const int stored = values_.Get(value);
  // Example: a stored frequency of 4000 on the 500..3000 slider puts the thumb at 3000, so the
  // edit shows 4000; with the thumb at 2900 it shows 2900. With no active device the thumb
  // position is shown.
  const bool beyond_range = stored < s.GetRangeMin() || stored > s.GetRangeMax();
  const bool thumb_at_stored = s.GetPos() == std::clamp(stored, s.GetRangeMin(), s.GetRangeMax());
  ShowNumber(edit, ActiveDevice > 0 && beyond_range && thumb_at_stored ? stored : s.GetPos());
}

void SoundDlg::SliderReleased(int slider, int edit, ResParam value) {
  auto& s = Item<ui::Slider>(slider);
  // The slider is disabled while the value is stored and stays so for 50 ms more, whether or not
  // anything changed.
  s.EnableWindow(false);
  if (ActiveDevice > 0 && s.GetPos() != values_.Get(value)) {
    ShowNumber(edit, values_.Change(value, s.GetPos()));
    AnnounceSoundChange();
  }
  platform::os::sleep_ms(kSliderPauseMs);
  s.EnableWindow(true);
}
