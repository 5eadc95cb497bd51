// The parameter block: sound transfer, the lock sequence and the right-click unit.
#include <gtest/gtest.h>

#include <array>

#include "ResAccess.h"
#include "platform/registry.h"
#include "res_machine.h"
#include "reslib/reslib.h"

namespace {

constexpr std::string_view kSettings = "SOFTWARE\\VelmoraRes";

class ParamsTest : public reslib_test::ResMachineTest {
 protected:
};

// For unit 0, the expected value changes from 31 to 100 once the controller's automatic HID mode
// flag is set in RAM.
TEST_F(ParamsTest, RightUnitOfUsbFollowsTheAutomaticHidMode) {
  EXPECT_EQ(ComputeRightUnit(0), 31);
  change_controller("res1", [](nlohmann::json& c) { c["ram"][68] = 1; });
  EXPECT_EQ(ComputeRightUnit(0), 100);
}

TEST_F(ParamsTest, RightUnitOfSerialComesFromItsTick) {
  // The expected values fit 500 divided by the tick length: 500 / 10 = 50, and 500 / 3 = 166 with
  // the remainder dropped.
  EXPECT_EQ(ComputeRightUnit(1), 50) << "10 ms ticks";
  change_controller("res2", [](nlohmann::json& c) { c["ram"][54] = 3; });
  EXPECT_EQ(ComputeRightUnit(1), 166);
  change_controller("res2", [](nlohmann::json& c) { c["ram"][54] = 0; });
  EXPECT_EQ(ComputeRightUnit(1), 0) << "no tick length, no division";
}

// No sound set is stored yet, so the older separate registry values are the only source. The
// expected set is not a plain copy of them, so the test checks the conversion. The same five
// values must then appear in ResTouchParams, in the controller and in the registry copy.
TEST_F(ParamsTest, EmptySoundSetIsCompletedFromTheOlderSettingsAndWrittenBack) {
  platform::registry::create_key(kSettings);
  platform::registry::set_dword(kSettings, "PendownSound", 1);
  platform::registry::set_dword(kSettings, "PenupSound", 7);
  platform::registry::set_dword(kSettings, "SoundType", 0x102);
  platform::registry::set_dword(kSettings, "SoundFrequency", 1500);
  platform::registry::set_dword(kSettings, "SoundDuration", 0x150);
  GetSoundInfo(1);
  const std::array<int, 5> expected{0, 3, 2, 1500, 0x50};
  EXPECT_EQ((std::array<int, 5>{ResTouchParams[0], ResTouchParams[1], ResTouchParams[2], ResTouchParams[3],
                                ResTouchParams[4]}),
            expected);
  std::array<int, 5> stored{};
  ASSERT_EQ(GetPenSoundData(1, stored.data()), 1);
  EXPECT_EQ(stored, expected);
  ASSERT_EQ(GetPenSoundDataReg(1, stored.data()), 1);
  EXPECT_EQ(stored, expected);
}

TEST_F(ParamsTest, StoredSoundSetIsTakenAsItIs) {
  const std::array<int, 5> sound{1, 2, 1, 900, 40};
  // Once a set is stored, the older settings are not consulted.
  ASSERT_EQ(SetPenSoundData(0, sound.data()), 1);
  GetSoundInfo(0);
  EXPECT_EQ(ResTouchParams[3], 900);
  std::array<int, 5> stored{};
  ASSERT_EQ(GetPenSoundDataReg(0, stored.data()), 1);
  EXPECT_EQ(stored, sound);
}

TEST_F(ParamsTest, SoundInfoWritesControllerAndRegistry) {
  ResTouchParams[0] = 0, ResTouchParams[1] = 1, ResTouchParams[2] = 0, ResTouchParams[3] = 700,
  ResTouchParams[4] = 20;
  // Controller index 5 is rejected with 0, and nothing is written.
  EXPECT_EQ(SetSoundInfo(5), 0);
  ASSERT_EQ(SetSoundInfo(0), 1);
  std::array<int, 5> stored{};
  ASSERT_EQ(GetPenSoundData(0, stored.data()), 1);
  EXPECT_EQ(stored[3], 700);
  // After this change only the registry copy is written, so the registry shows 701 while the
  // controller still holds 700.
  ResTouchParams[3] = 701;
  EXPECT_EQ(SetSoundInfoReg(0), 1);
  ASSERT_EQ(GetPenSoundDataReg(0, stored.data()), 1);
  EXPECT_EQ(stored[3], 701);
}

TEST_F(ParamsTest, LoadingFromFlashFillsTheBlockAndItsRegistryCopy) {
  // The value is written to both EEPROM and RAM so that both copies agree.
  change_controller("res1", [](nlohmann::json& c) { c["eeprom"][70] = c["ram"][70] = 33; });
  ASSERT_EQ(GetResTouchAllParamFromFlash(0), 1);
  EXPECT_EQ(ResTouchParams[RightEdgeValue], 33);
  EXPECT_EQ(ResTouchParams[RightUnit], 31);
  EXPECT_EQ(ResTouchParams[Frequency], 1000) << "completed from the older settings";
  EXPECT_EQ(MatchFlashAndRegData(0), 1) << "the completed sound is stored: nothing is left to keep";
}

// With automatic HID setting on and HidMode 3, the store frame is placed between two register
// writes that differ only in their last value.
TEST_F(ParamsTest, LockSwitchesToMouseReportsAroundThePermanentStoreInHidMode3) {
  SetAutoSetHidReg(1);
  platform::registry::set_dword(kSettings, "HidMode", 3);
  EXPECT_EQ(LockDeviceParam(1), 1);
  EXPECT_EQ(frames_sent(),
            (std::vector<std::string>{"01 47 52 34 34 0D",  // automatic HID mode of the controller: off
                                      "01 53 52 34 35 30 30 30 32 0D", "01 50 50 0D", "01 53 52 34 35 30 30 30 33 0D"}));
}

TEST_F(ParamsTest, LockOnlyStoresOtherwise) {
  platform::registry::create_key(kSettings);
  platform::registry::set_dword(kSettings, "HidMode", 3);
  EXPECT_EQ(LockDeviceParam(1), 1) << "automatic HID mode setting off";
  EXPECT_EQ(frames_sent(), (std::vector<std::string>{"01 50 50 0D"}));
  // A negative argument is refused with 0, while 2 is accepted like 1.
  EXPECT_EQ(LockDeviceParam(-1), 0);
  EXPECT_EQ(LockDeviceParam(2), 1);
}

}  // namespace
