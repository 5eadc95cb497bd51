// Parameters, pen sound data and the stored block, through controller and registry.
#include <gtest/gtest.h>

#include <array>

#include "res_machine.h"
#include "reslib/reslib.h"

namespace {

using reslib_test::ResMachineTest;

// Adds nothing to ResMachineTest, so each test starts right after its SetUp has initialised reslib
// on the two-panel machine.
class ParametersTest : public ResMachineTest {};

// Handle 200 reaches the USB panel (index 200 % 100 = 0). A setter changes the value read back at
// once, but the stored block keeps its old word until PermanentParameter copies the working values
// into it.
TEST_F(ParametersTest, SettersChangeTheWorkingWordsUntilMadePermanent) {
  ASSERT_EQ(SetRightEdge(200, 120), 1);
  EXPECT_EQ(GetRightEdge(200), 120);
  std::array<int, 16> flash{};
  ASSERT_EQ(GetAllDataFlash(0, flash.data()), 1);
  // Word 12 of the 16-word stored block holds the right edge, as the copy below shows.
  EXPECT_EQ(flash[12], 0);
  ASSERT_EQ(PermanentParameter(200), 1);
  ASSERT_EQ(GetAllDataFlash(0, flash.data()), 1);
  EXPECT_EQ(flash[12], 120);
}

// The count unit is 16000 for the USB panel and 10000 for the RS-232 one. Setting controller RAM
// word 68 to 1 on the USB panel changes it to 5000, and ChkAutoSetHidMode then reports 1.
TEST_F(ParametersTest, RightCountUnitFollowsBusAndMode) {
  EXPECT_EQ(GetRightCountUnit(200), 16000u);
  EXPECT_EQ(GetRightCountUnit(301), 10000u);
  change_controller("res1", [](nlohmann::json& c) { c["ram"][68] = 1; });
  EXPECT_EQ(GetRightCountUnit(200), 5000u);
  EXPECT_EQ(ChkAutoSetHidMode(200), 1);
}

// For both indexes, the five sound words reach the controller, come back unchanged and show up as
// words 0..4 of the stored block. The registry copy starts empty, so its getter returns 0 before
// the first SetPenSoundDataReg.
TEST_F(ParametersTest, PenSoundDataRoundTripsThroughControllerAndRegistry) {
  for (int index : {0, 1}) {
    const std::array<int, 5> sound{1, 3, 1, 2000, 50};
    ASSERT_EQ(SetPenSoundData(index, sound.data()), 1);
    std::array<int, 5> back{};
    ASSERT_EQ(GetPenSoundData(index, back.data()), 1);
    EXPECT_EQ(back, sound);
    std::array<int, 16> flash{};
    ASSERT_EQ(GetAllDataFlash(index, flash.data()), 1);
    EXPECT_EQ((std::array<int, 5>{flash[0], flash[1], flash[2], flash[3], flash[4]}), sound) << "sound is stored";

    const std::array<int, 5> reg{0, 2, 0, 800, 30};
    EXPECT_EQ(GetPenSoundDataReg(index, back.data()), 0) << "nothing stored yet";
    ASSERT_EQ(SetPenSoundDataReg(index, reg.data()), 1);
    ASSERT_EQ(GetPenSoundDataReg(index, back.data()), 1);
    EXPECT_EQ(back, reg);
  }
}

// A fresh panel answers 1. After report mode and up edge change only in the working words, it
// answers 2 and writes nothing. After PermanentParameter it answers 1 again, with word 0 = 1 and
// word 15 = 255.
TEST_F(ParametersTest, MatchFlashAndRegDataAsksToKeepWorkingValuesTheEepromLacks) {
  for (const RESHANDLE h : {RESHANDLE{200}, RESHANDLE{301}}) {
    // 200 % 100 = 0 and 301 % 100 = 1 give the index that the block-level calls take.
    const int index = static_cast<int>(h % 100);
    SCOPED_TRACE(index);
    std::array<int, 16> flash{};
    ASSERT_EQ(GetAllDataFlash(index, flash.data()), 1);
    EXPECT_EQ(MatchFlashAndRegData(index), 1) << "a fresh panel keeps what it runs on";

    ASSERT_EQ(SetReportMode(h, 1), 1);
    ASSERT_EQ(SetUpEdge(h, 255), 1);
    EXPECT_EQ(MatchFlashAndRegData(index), 2);
    std::array<int, 16> stored{};
    ASSERT_EQ(GetAllDataFlash(index, stored.data()), 1);
    EXPECT_EQ(stored, flash) << "the answer itself stores nothing";
    ASSERT_EQ(PermanentParameter(h), 1);
    EXPECT_EQ(MatchFlashAndRegData(index), 1);
    ASSERT_EQ(GetAllDataFlash(index, stored.data()), 1);
    EXPECT_EQ(stored[0], 1);
    EXPECT_EQ(stored[15], 255);
  }
  // Index 5 has no panel, so the answer is 0.
  EXPECT_EQ(MatchFlashAndRegData(5), 0);
}

TEST_F(ParametersTest, MatchFlashAndRegDataLeavesValuesWrittenToEepromAlone) {
  std::array<int, 16> flash{};
  ASSERT_EQ(GetAllDataFlash(0, flash.data()), 1);
  // The registry now holds the block as it was before the sound change below.
  ASSERT_EQ(SetTempDataReg(0, flash.data()), 1);
  const std::array<int, 5> sound{1, 3, 1, 2000, 50};
  ASSERT_EQ(SetPenSoundData(0, sound.data()), 1);  // EEPROM and working words at once
  EXPECT_EQ(MatchFlashAndRegData(0), 1) << "an older registry copy is not put back";
  std::array<int, 5> back{};
  ASSERT_EQ(GetPenSoundData(0, back.data()), 1);
  EXPECT_EQ(back, sound);
}

// With the RS-232 panel set not to answer, the block read returns 0, a getter returns -1 and a
// setter returns 0.
TEST_F(ParametersTest, SilentPanelFailsItsReads) {
  change_controller("res2", [](nlohmann::json& c) { c["answers"] = false; });
  std::array<int, 16> flash{};
  EXPECT_EQ(GetAllDataFlash(1, flash.data()), 0);
  EXPECT_EQ(GetReportMode(301), -1);
  EXPECT_EQ(SetReportMode(301, 1), 0);
}

}  // namespace
