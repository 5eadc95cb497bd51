// Single settings through their setters and getters, on a loaded controller.
#include <gtest/gtest.h>

#include <algorithm>

#include <platform/display.h>

#include "caplib/caplib.h"
#include "caplib_machine.h"

namespace caplib_test {
namespace {

constexpr std::uint32_t kDirect = 0x20008188;

// The expected POS configuration report: sub-command 08 84 C0 with three configuration bytes,
// zero-padded to 64 bytes.
std::string pos_config_command(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2) {
  return frame({0x08, 0x84, 0xC0, 0x00, b0, b1, b2, 0x00});
}

// Keeps only reports starting with the POS configuration prefix, so mode reads and other traffic
// are not counted.
std::vector<std::string> pos_configs(const std::vector<std::string>& reports) {
  std::vector<std::string> out;
  std::copy_if(reports.begin(), reports.end(), std::back_inserter(out),
               [](const std::string& r) { return r.starts_with("08 84 C0"); });
  return out;
}

class Accessors : public CaplibMachine {
 protected:
  // Loading happens before mark, so the tests compare only what their own setters sent.
  void SetUp() override {
    start(json::array({pct(kDirect)}));
    ASSERT_EQ(GetCurrAllParamasFlash(0), 1);  // empty flash: file defaults
    mark();
  }
};

TEST_F(Accessors, SameValueTwiceSavesAndSendsOnce) {
  EXPECT_EQ(SetClickMode(0, 2), 1);
  // The unchanged value returns 0 and sends nothing, so one configuration report is expected over
  // both calls.
  EXPECT_EQ(SetClickMode(0, 2), 0);
  EXPECT_EQ(GetClickMode(0), 2);
  EXPECT_EQ(pos_configs(sent("pct1")).size(), 1u);
}

TEST_F(Accessors, EnableBitsCannotBeCleared) {
  EXPECT_EQ(SetEnable(0, 0), 1);
  EXPECT_EQ(GetEnable(0), 1);
  EXPECT_EQ(SetHidEnable(0, 0), 1);
  EXPECT_EQ(GetHidEnable(0), 1);
  EXPECT_EQ(SetEnableMouseSync(0, 0), 1);
  EXPECT_EQ(GetEnableMouseSync(0), 1);
  // Each setter still returns 1 and sends a configuration, and all three carry the same bytes.
  EXPECT_EQ(pos_configs(sent("pct1")), std::vector<std::string>(3, pos_config_command(0x21, 0x10, 0xA4)));
}

TEST_F(Accessors, RightTimeSendsThePosConfigurationAndWriteToFlashAddsThePersistBit) {
  ASSERT_EQ(SetClickMode(0, 3), 1);
  ASSERT_EQ(SetRightDownPopUp(0, 1), 1);
  // Marks after the setup setters, so only the RightTime report is compared.
  mark();
  EXPECT_EQ(SetRightTime(0, 6), 1);
  EXPECT_EQ(pos_configs(sent("pct1")), std::vector<std::string>{pos_config_command(0x21, 0x17, 0xA6)});
  mark();
  EXPECT_EQ(WriteToFlash(0), 1);
  // The only difference from the previous report is 0x20 in the second byte, 0x17 becoming 0x37.
  EXPECT_EQ(pos_configs(sent("pct1")), std::vector<std::string>{pos_config_command(0x21, 0x37, 0xA6)});
}

TEST_F(Accessors, SettersWithoutPosConfigurationSendNothing) {
  EXPECT_EQ(SetBeepOn(0, 2), 1);
  EXPECT_EQ(SetFrequency(0, 2500), 1);
  // 2500 + 65536 = 68036 differs from 2500 only above bit 15, so the setter sees a change and
  // returns 1.
  EXPECT_EQ(SetFrequency(0, 2500 + 65536), 1);  // compared on all 32 bits
  EXPECT_EQ(SetPCTScreenNumber(0, 3), 1);
  EXPECT_TRUE(pos_configs(sent("pct1")).empty());
  EXPECT_EQ(GetBeepOn(0), 2);
  EXPECT_EQ(GetPCTScreenNumber(0), 3);
  EXPECT_EQ(GetFrequency(0), 2500u);  // the block keeps 16 bits
}

TEST_F(Accessors, SetterNeedsAMatchingRegistryValue) {
  // Re-enumerating and clearing flash leaves a block with no serial number, so the setters and
  // getters below have nothing to work on.
  ReenumPCTDevice(0);
  ASSERT_EQ(ClearParamFromFlash(0), 1);
  EXPECT_EQ(SetBeepOn(0, 3), 0);  // no serial number in flash: nothing to save under
  EXPECT_EQ(GetRescan(0), 0);
  EXPECT_EQ(GetBeepOn(42), 0);  // no such slot
}

TEST_F(Accessors, DoubleClickSpeedBeforeDoubleClickChangesNothing) {
  // The starting values are read first, so the test does not depend on the machine's own settings.
  const std::uint32_t time = platform::display::double_click_time();
  const std::uint32_t width = platform::display::double_click_width();
  SetDoubleClickSpeed();
  SetDoubleClickArea();
  EXPECT_EQ(platform::display::double_click_time(), time);
  EXPECT_EQ(platform::display::double_click_width(), width);
  SetDoubleClick();  // no defaults file beside the tests: 1000 ms, 60 pixels
  EXPECT_EQ(platform::display::double_click_time(), 1000u);
  EXPECT_EQ(platform::display::double_click_width(), 60u);
}

}  // namespace
}  // namespace caplib_test
