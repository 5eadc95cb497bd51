// A touch on a resistive panel binds it to the display shown through reslib:
// the display word goes into the controller's EEPROM.
#include <gmock/gmock.h>

#include "screenmap_fixture.h"
#include "sim/hardware.h"

namespace {

// EEPROM word address that the tests read back for the bound display.
constexpr int kDisplayWord = 55;

// Reads one word from the controller's EEPROM array in the panel's simulated hardware record.
int EepromWord(const std::string& device_id, int address) {
  return (*sim::hardware::record(device_id))["controller"]["eeprom"][address].get<int>();
}

class ResistiveBindingTest : public ScreenMapTest {
 protected:
  void SetUp() override {
    ScreenMapTest::SetUp();
    SetDisplays(kThreeDisplays);
  }
};

TEST_F(ResistiveBindingTest, ATouchBindsThePanelToTheDisplayShownAndMakesItPermanent) {
  const std::string panel = plug(ResistiveUsb());
  ASSERT_EQ(StartTool(), std::nullopt);
  // Eight seconds reach display 3, which the EEPROM receives as the 0-based 2.
  RunFor(8000);
  ASSERT_EQ(Window().CurrentDisplay(), 3);
  Touch(panel);

  EXPECT_FALSE(WindowShown());
  EXPECT_EQ(EepromWord(panel, kDisplayWord), 2);
}

TEST_F(ResistiveBindingTest, WithBothFamiliesOnlyTheTouchedPanelIsBound) {
  const std::string resistive = plug(ResistiveUsb());
  const std::string pct = plug(Pct());
  ASSERT_EQ(StartTool(), std::nullopt);
  // Four seconds reach display 2, which the resistive panel receives as 1.
  RunFor(4000);
  Touch(resistive);

  EXPECT_FALSE(WindowShown());
  EXPECT_EQ(EepromWord(resistive, kDisplayWord), 1);
  // The PCT panel's firmware flash is still not an array, so nothing was written to it.
  EXPECT_FALSE((*sim::hardware::record(pct))["firmware"]["flash"].is_array()) << "the PCT panel is left alone";
}

}  // namespace
