// The sound page on the desktop, for a PCT controller (values kept by caplib
// in the registry) and a resistive one (values in its EEPROM): every radio
// button, check box and slider, used with the mouse and the keyboard.
#include <string>

#include "AppState.h"
#include "caplib/caplib.h"
#include "desktop_fixture.h"
#include "pages/resistive_panel.h"
#include "resource.h"
#include "sim/hardware.h"

namespace {

enum SoundValue { kBeepOn, kPlayMethod, kFrequency, kDuration };

class SoundDesktopTest : public DesktopTest, public ::testing::WithParamInterface<Family> {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    const nlohmann::json words = {{"86", 1}, {"87", 1}, {"88", 1000}, {"89", 10}};
    id = PlugAndChoose(GetParam() == Family::Pct ? Pct() : resistive_panel::Entry("usb", {{"words", words}}), 2);
    if (GetParam() == Family::Pct) {
      // A PCT controller starts without sound settings; these are the resistive panel's.
      SetBeepOn(0, 1);
      SetPlayMethod(0, 1);
      SetFrequency(0, 1000);
      SetDuration(0, 10);
      RepaintPage(page());
    }
    ASSERT_EQ(ShownPage(), &page());
  }

  SoundDlg& page() const { return dlg->sound; }
  // One value as the controller keeps it: PCT in the registry, read afresh through caplib; resistive in the EEPROM.
  int Stored(SoundValue v) const {
    if (GetParam() == Family::Pct) {
      EXPECT_EQ(GetCurrAllParamasReg(0), 1);
      const int values[] = {GetBeepOn(0), GetPlayMethod(0), static_cast<int>(GetFrequency(0)), GetDuration(0)};
      return values[v];
    }
    return sim::hardware::record(id).value()["controller"]["eeprom"][86 + v].get<int>();
  }

  std::string id;
};

TEST_P(SoundDesktopTest, RadioButtonsAndCheckBoxesStoreWhatTheyShow) {
  const auto stored = [this](SoundValue v) { return [this, v] { return Stored(v); }; };
  ExpectClicksTakeEffect(page(), {
                                     {"Audio sound", IDC_AUDIO, stored(kPlayMethod), 2},
                                     {"Buzzer sound", IDC_BUZZER, stored(kPlayMethod), 1},
                                     {"pen up on", IDC_PENUP, stored(kBeepOn), 3},
                                     {"pen down off", IDC_PENDOWN, stored(kBeepOn), 2},
                                     {"pen up off", IDC_PENUP, stored(kBeepOn), 0},
                                     {"pen down on", IDC_PENDOWN, stored(kBeepOn), 1},
                                 });
}

TEST_P(SoundDesktopTest, SlidersMoveByMouseAndKeysAndStoreTheirValue) {
  const auto number = [](int p) { return std::to_wstring(p); };
  ExpectSliderWorks(page(), {"frequency", IDC_FREQ_SLIDER, IDC_FREQ_EDIT, 2200, [this] { return Stored(kFrequency); }, number});
  // caplib keeps no duration below 10 ms; the page shows what it kept.
  const auto pct_kept = [](int p) { return std::max(p, 10); };
  ExpectSliderWorks(page(), {"duration", IDC_DURATION_SLIDER, IDC_DURATION_EDIT, 35, [this] { return Stored(kDuration); },
                             number, GetParam() == Family::Pct ? std::function<int(int)>(pct_kept) : nullptr});
}

INSTANTIATE_TEST_SUITE_P(Families, SoundDesktopTest, ::testing::Values(Family::Pct, Family::Resistive), FamilyName);

}  // namespace
