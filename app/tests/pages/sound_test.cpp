// The sound page on a simulated machine, for a PCT controller (values kept by
// caplib in the registry) and a resistive one (values in the controller's
// EEPROM and the registry): what the controls show, what each change stores,
// the announcement to the sound component and the wait for its answer.
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "AppState.h"
#include "caplib/caplib.h"
#include "frame_fixture.h"
#include "platform/os.h"
#include "platform/registry.h"
#include "resource.h"
#include "sim/hardware.h"
#include "ui/headless.h"

namespace {

using Sound = std::array<int, 4>;  // beep on, play method, frequency, duration

constexpr const char* kResSettings = "SOFTWARE\\VelmoraRes";
constexpr const char* kSoundWords[] = {"86", "87", "88", "89"};
constexpr const char* kSoundUpdateMessage = "msg=0433 ";  // WM_USER + 51

enum class Family { Pct, Resistive };

class SoundPageTest : public FrameTest {
 protected:
  // One controller of the family, active, with the sound page shown; a
  // resistive controller starts with `words` in its EEPROM.
  void OpenPage(Family f, const nlohmann::json& words = nlohmann::json::object()) {
    family = f;
    if (family == Family::Pct) {
      id = plug(Pct());
    } else {
      id = plug({{"kind", "resistive"}, {"bus", "usb"}, {"controller", {{"words", words}}}});
    }
    StartWithDevices();
    ASSERT_EQ(PCTFlag, family == Family::Pct ? 1 : 0);
    ClickRow(2);
    ASSERT_EQ(ShownPage(), &page());
  }
  // Restarts on a machine whose service window is missing: nobody answers.
  void WithoutService() {
    auto p = profile();
    p["windows"] = nlohmann::json::array();
    reinit(p);
  }

  SoundDlg& page() const { return dlg->sound; }
  ui::Button& button(int id) const { return page().Item<ui::Button>(id); }
  ui::Slider& slider(int id) const { return page().Item<ui::Slider>(id); }
  std::wstring text(int id) const { return page().GetDlgItem(id)->GetWindowText(); }
  bool enabled(int id) const { return page().GetDlgItem(id)->IsWindowEnabled(); }

  void Repaint() { RepaintPage(page()); }
  void Click(int id) { ClickControl(page(), id); }
  void Slide(int id, int pos) { ReleaseSlider(page(), id, pos); }

  // What the controls show: pen-down and pen-up boxes as beep on, the
  // checked radio as play method (0: neither), the two edits.
  Sound Shown() const {
    const int method = button(IDC_BUZZER).GetCheck() ? 1 : button(IDC_AUDIO).GetCheck() ? 2 : 0;
    return {button(IDC_PENDOWN).GetCheck() + 2 * button(IDC_PENUP).GetCheck(), method, std::stoi(text(IDC_FREQ_EDIT)),
            std::stoi(text(IDC_DURATION_EDIT))};
  }

  // The values as stored: PCT in the registry (read through caplib), resistive in the EEPROM.
  Sound OnController() const {
    if (family == Family::Pct) {
      EXPECT_EQ(GetCurrAllParamasReg(0), 1);
      return {GetBeepOn(0), GetPlayMethod(0), static_cast<int>(GetFrequency(0)), GetDuration(0)};
    }
    const auto eeprom = sim::hardware::record(id).value()["controller"]["eeprom"];
    Sound s{};
    for (int k = 0; k < 4; ++k) s[k] = eeprom[std::stoi(kSoundWords[k])].get<int>();
    return s;
  }
  // A resistive panel's registry copy (report mode first, then the four values).
  Sound InResistiveRegistry() const {
    std::string key;
    for (const auto& e : events("registry"))
      if (e.target.find("\\Panels\\") != std::string::npos && e.payload.rfind("set Sound ", 0) == 0) key = e.target;
    const auto stored = platform::registry::query(key, "Sound");
    EXPECT_EQ(stored.value.data.size(), 20u) << key;
    std::array<std::int32_t, 5> values{};
    std::memcpy(values.data(), stored.value.data.data(), std::min<std::size_t>(stored.value.data.size(), 20));
    return {values[1], values[2], values[3], values[4]};
  }
  int Announcements() const {
    int n = 0;
    for (const auto& e : events("message"))
      n += e.target == "velmoraservice" && e.payload.rfind(kSoundUpdateMessage, 0) == 0;
    return n;
  }

  Family family = Family::Pct;
  std::string id;
};

TEST_F(SoundPageTest, ShowsTheStoredValuesOfEitherFamily) {
  for (Family f : {Family::Pct, Family::Resistive}) {
    SCOPED_TRACE(f == Family::Pct ? "PCT" : "resistive");
    if (dlg) dlg->DestroyWindow(), dlg.reset(), app.reset(), reinit(profile()), ResetAppState();
    if (f == Family::Pct) {
      OpenPage(f);
      SetBeepOn(0, 2);
      SetPlayMethod(0, 2);
      SetFrequency(0, 2500);
      SetDuration(0, 20);
      Repaint();
    } else {
      OpenPage(f, {{"86", 2}, {"87", 2}, {"88", 2500}, {"89", 20}});
    }
    EXPECT_EQ(Shown(), (Sound{2, 2, 2500, 20}));
    EXPECT_EQ(slider(IDC_FREQ_SLIDER).GetPos(), 2500);
    EXPECT_EQ(slider(IDC_DURATION_SLIDER).GetPos(), 20);
    EXPECT_EQ(slider(IDC_FREQ_SLIDER).GetTicFreq(), 100);
    EXPECT_EQ(slider(IDC_DURATION_SLIDER).GetTicFreq(), 5);
    EXPECT_TRUE(enabled(IDC_FREQ_SLIDER) && enabled(IDC_DURATION_SLIDER));
    EXPECT_FALSE(enabled(IDC_FREQ_EDIT) || enabled(IDC_DURATION_EDIT));
    EXPECT_EQ(text(IDC_FREQ_STATIC), L"Frequency (Hz)");
    EXPECT_EQ(text(IDC_DURATION_STATIC), L"Duration (ms)");
  }
}

TEST_F(SoundPageTest, EachChangeIsStoredReadBackAndAnnounced) {
  for (Family f : {Family::Pct, Family::Resistive}) {
    SCOPED_TRACE(f == Family::Pct ? "PCT" : "resistive");
    if (dlg) dlg->DestroyWindow(), dlg.reset(), app.reset(), reinit(profile()), ResetAppState();
    OpenPage(f, {{"86", 1}, {"87", 1}, {"88", 1000}, {"89", 10}});
    if (f == Family::Pct) {
      SetBeepOn(0, 1);
      SetPlayMethod(0, 1);
      SetFrequency(0, 1000);
      SetDuration(0, 10);
      Repaint();
    }
    ASSERT_EQ(Shown(), (Sound{1, 1, 1000, 10}));
    mark_events();
    Click(IDC_AUDIO);
    Click(IDC_PENUP);
    Slide(IDC_FREQ_SLIDER, 2200);
    Slide(IDC_DURATION_SLIDER, 35);
    EXPECT_EQ(Shown(), (Sound{3, 2, 2200, 35}));
    EXPECT_EQ(OnController(), (Sound{3, 2, 2200, 35}));
    if (f == Family::Resistive) {
      EXPECT_EQ(InResistiveRegistry(), (Sound{3, 2, 2200, 35}));
    }
    EXPECT_EQ(Announcements(), 4) << "one announcement per change";
    Repaint();
    EXPECT_EQ(Shown(), (Sound{3, 2, 2200, 35})) << "a paint shows what is stored";
  }
}

TEST_F(SoundPageTest, PenBoxesCombineIntoBeepOn) {
  OpenPage(Family::Pct);
  const struct {
    bool down, up;
    int beep_on;
  } cases[] = {{true, true, 3}, {false, true, 2}, {true, false, 1}, {false, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.beep_on);
    // Click whichever box must change, one at a time.
    if (button(IDC_PENDOWN).GetCheck() != c.down) Click(IDC_PENDOWN);
    if (button(IDC_PENUP).GetCheck() != c.up) Click(IDC_PENUP);
    EXPECT_EQ(OnController()[0], c.beep_on);
    EXPECT_EQ(Shown()[0], c.beep_on);
  }
}

TEST_F(SoundPageTest, ReleasingASliderAtTheValueInForceSendsNothingAndOnlyPauses) {
  OpenPage(Family::Resistive, {{"86", 1}, {"87", 1}, {"88", 1000}, {"89", 10}});
  mark_events();
  const auto before = platform::os::now_ms();
  Slide(IDC_FREQ_SLIDER, 1000);
  EXPECT_EQ(platform::os::now_ms() - before, 50u);
  EXPECT_EQ(Announcements(), 0);
  EXPECT_TRUE(events("registry").empty());
  EXPECT_TRUE(enabled(IDC_FREQ_SLIDER));
}

// A change no service took gets no answer: the page does not wait for one.
TEST_F(SoundPageTest, WithoutTheServiceNoChangeWaitsForAnAnswer) {
  WithoutService();
  OpenPage(Family::Resistive, {{"86", 1}, {"87", 1}, {"88", 1000}, {"89", 10}});
  const struct {
    const char* change;
    std::function<void()> make;
    std::uint64_t waited;
  } cases[] = {{"radio", [&] { Click(IDC_AUDIO); }, 0},
               {"box", [&] { Click(IDC_PENUP); }, 0},
               {"slider", [&] { Slide(IDC_DURATION_SLIDER, 25); }, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    const auto before = platform::os::now_ms();
    c.make();
    EXPECT_EQ(platform::os::now_ms() - before, c.waited);
  }
  EXPECT_EQ(OnController(), (Sound{3, 2, 1000, 25})) << "the changes are stored all the same";
}

TEST_F(SoundPageTest, NoPlayMethodDisablesTheSlidersUntilOneIsChosen) {
  // A panel without sound settings takes the library's: no method, a 100 ms
  // duration beyond the slider's range.
  OpenPage(Family::Resistive);
  EXPECT_EQ(Shown(), (Sound{1, 0, 1000, 100}));
  EXPECT_FALSE(enabled(IDC_FREQ_SLIDER) || enabled(IDC_DURATION_SLIDER));
  EXPECT_EQ(slider(IDC_DURATION_SLIDER).GetPos(), 50) << "the slider stops at its end";
  Repaint();
  EXPECT_EQ(text(IDC_DURATION_EDIT), L"100") << "the stored value stays shown after the slider is drawn";

  Click(IDC_BUZZER);
  EXPECT_TRUE(enabled(IDC_FREQ_SLIDER) && enabled(IDC_DURATION_SLIDER));
  EXPECT_EQ(OnController()[1], 1);
  EXPECT_EQ(Shown()[1], 1);
}

TEST_F(SoundPageTest, AResistivePanelThatLostItsFrequencyTakesTheLibrarysSettings) {
  // The host settings say "no frequency" when the panel becomes active...
  platform::registry::create_key(kResSettings);
  platform::registry::set_dword(kResSettings, "SoundFrequency", 0);
  OpenPage(Family::Resistive);
  ASSERT_EQ(Shown()[2], 0);
  // ... and have a frequency by the time a change is read back.
  platform::registry::set_dword(kResSettings, "SoundFrequency", 1800);
  platform::registry::set_dword(kResSettings, "SoundDuration", 30);
  platform::registry::set_dword(kResSettings, "PenupSound", 1);
  Click(IDC_AUDIO);
  EXPECT_EQ(Shown(), (Sound{3, 0, 1800, 30})) << "the library's settings replace every value";
  EXPECT_EQ(OnController(), (Sound{3, 0, 1800, 30}));
}

TEST_F(SoundPageTest, WithoutControllerTheControlsChangeOnlyThemselves) {
  StartProgram();
  ui::PumpMessages();
  mark_events();
  page().ShowWindow(true);
  Click(IDC_AUDIO);
  Click(IDC_PENDOWN);
  Slide(IDC_FREQ_SLIDER, 1500);
  EXPECT_TRUE(button(IDC_AUDIO).GetCheck());
  EXPECT_TRUE(button(IDC_PENDOWN).GetCheck());
  EXPECT_EQ(text(IDC_FREQ_EDIT), L"1500");
  EXPECT_EQ(Announcements(), 0);
  EXPECT_TRUE(events("registry").empty());
}

TEST_F(SoundPageTest, TheAudioAndTestButtonsNeverShow) {
  OpenPage(Family::Pct);
  ASSERT_TRUE(dlg->Item<ui::ComboBox>(IDC_LANGUAGE_COMBO).UserSelect(1));
  ui::PumpMessages();
  ClickRow(2);
  Repaint();
  EXPECT_EQ(ShownPage(), &page());
  for (int id : {IDC_CHANGE_AUDIO_DOWNSOUND, IDC_CHANGE_AUDIO_UPSOUND, IDC_TESTSOUND_BUTTON})
    EXPECT_FALSE(page().GetDlgItem(id)->IsShown()) << id;
  EXPECT_FALSE(button(IDC_TESTSOUND_BUTTON).UserClick());
}

}  // namespace
