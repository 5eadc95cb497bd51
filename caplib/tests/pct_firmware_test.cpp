// The simulated firmware alone, fed raw reports.
#include "pct_firmware.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using nlohmann::json;
using Report = std::vector<std::uint8_t>;

// Builds a zero-filled report of the given length that starts with the head bytes; callers pass 8
// for the shorter reports.
Report padded(std::initializer_list<std::uint8_t> head, std::size_t length = 64) {
  Report r(length, 0);
  std::copy(head.begin(), head.end(), r.begin());
  return r;
}

// Reads the 0x07 report, which holds the reply to the preceding 0x06 request; the test fails when
// the firmware does not give it.
std::array<std::uint8_t, 64> response(json& fw) {
  std::array<std::uint8_t, 64> r{};
  r[0] = 0x07;
  EXPECT_TRUE(sim::pct::get_feature(fw, r));
  return r;
}

TEST(PctFirmware, MaintenanceFamilyTakesVendorCommandsOnlyInMode90) {
  json fw = sim::pct::new_firmware({{"firmware_id", "0x30120183"}});
  const Report flip = padded({0x08, 0x91, 0x05, 0x00, 0xC5, 0x01});
  // Before the mode switch the vendor command is refused and no flip value is set.
  EXPECT_FALSE(sim::pct::set_feature(fw, flip));
  EXPECT_TRUE(fw["flip"].is_null());

  // The 0x82 command with 0x90 switches the mode, so the reply to the 0x06 0x73 request then holds
  // 0x90 at byte 4.
  ASSERT_TRUE(sim::pct::set_feature(fw, padded({0x08, 0x91, 0x02, 0x00, 0x82, 0x90})));
  ASSERT_TRUE(sim::pct::set_feature(fw, padded({0x06, 0x73, 0x0C}, 8)));
  EXPECT_EQ(response(fw)[4], 0x90);
  EXPECT_TRUE(sim::pct::set_feature(fw, flip));
  EXPECT_EQ(fw["flip"], 1);

  // A reset returns the controller to mode 1.
  ASSERT_TRUE(sim::pct::set_feature(fw, padded({0x08, 0x85, 0x01, 0x00, 0x02})));
  // The reset puts the mode back to 1, so the same flip is refused again.
  EXPECT_EQ(fw["mode"], 1);
  EXPECT_FALSE(sim::pct::set_feature(fw, flip));
}

TEST(PctFirmware, RefusedModeSwitchKeepsMode1) {
  json fw = sim::pct::new_firmware({{"firmware_id", 0x30120183}});
  fw["refuse_mode_switch"] = true;
  // The switch report is still accepted, but refuse_mode_switch keeps the mode at 1.
  EXPECT_TRUE(sim::pct::set_feature(fw, padded({0x08, 0x91, 0x02, 0x00, 0x82, 0x90})));
  EXPECT_EQ(fw["mode"], 1);
}

TEST(PctFirmware, PosConfigPayloadOffsetDependsOnFamily) {
  json maintenance = sim::pct::new_firmware({{"firmware_id", 0x30120183}, {"pos_mode", 2}});
  json direct = sim::pct::new_firmware({{"firmware_id", 0x20008188}, {"pos_mode", 3}});
  ASSERT_TRUE(sim::pct::set_feature(maintenance, padded({0x06, 0xA2, 0x10})));
  ASSERT_TRUE(sim::pct::set_feature(direct, padded({0x06, 0xA2, 0x10}, 8)));
  // The same request puts its answer at byte 4 of the reply for one family and at byte 8 for the
  // other, with the value at the next byte.
  EXPECT_EQ(response(maintenance)[4 + 1], 2);
  EXPECT_EQ(response(direct)[8 + 1], 3);
}

TEST(PctFirmware, DirectFamilyTakesOnlyDirectCommands) {
  json fw = sim::pct::new_firmware({{"firmware_id", 0x20008188}});
  // The 0x91 wrapper is refused here, while sub-command 0xC9 sent under 0x84 is accepted and sets
  // pos_mode to 1.
  EXPECT_FALSE(sim::pct::set_feature(fw, padded({0x08, 0x91, 0x05, 0x00, 0xC9, 0x21})));
  EXPECT_TRUE(sim::pct::set_feature(fw, padded({0x08, 0x84, 0xC9, 0x00, 0x21})));
  EXPECT_EQ(fw["pos_mode"], 1);
  EXPECT_FALSE(sim::pct::set_feature(fw, padded({0x08, 0x84, 0xC9, 0x00, 0x24})));  // no such mode
  EXPECT_FALSE(sim::pct::set_feature(fw, padded({0x08, 0x84, 0x77, 0x00, 0x01})));  // unknown sub-command
}

TEST(PctFirmware, IdentityReports) {
  json maintenance = sim::pct::new_firmware({{"firmware_id", 0x30120183}, {"xml_id1", 0x1234}, {"xml_id2", 0x5678}});
  std::array<std::uint8_t, 32> f2{0xF2};
  ASSERT_TRUE(sim::pct::get_feature(maintenance, f2));
  // After the report id come the bytes of firmware_id 0x30120183, low byte first: 83 01 12 30.
  EXPECT_EQ((std::array<std::uint8_t, 5>{f2[0], f2[1], f2[2], f2[3], f2[4]}),
            (std::array<std::uint8_t, 5>{0xF2, 0x83, 0x01, 0x12, 0x30}));
  std::array<std::uint8_t, 64> f4{0xF4};
  ASSERT_TRUE(sim::pct::get_feature(maintenance, f4));
  EXPECT_EQ(f4[2], 0x4F);
  EXPECT_EQ(f4[3], 0x15);
  // Report 0xF4 carries both xml ids low byte first at bytes 14-17, while the other family gives
  // them only as elements 2 and 3 of indexed string 129.
  EXPECT_EQ(f4[14] | f4[15] << 8, 0x1234);
  EXPECT_EQ(f4[16] | f4[17] << 8, 0x5678);
  EXPECT_FALSE(sim::pct::indexed_string(maintenance, 129));

  json direct = sim::pct::new_firmware({{"firmware_id", 0x20008188}, {"xml_id1", 0x1234}, {"xml_id2", 0x5678}});
  EXPECT_FALSE(sim::pct::get_feature(direct, f4));
  auto text = sim::pct::indexed_string(direct, 129);
  ASSERT_TRUE(text);
  ASSERT_EQ(text->size(), 4u);
  EXPECT_EQ((*text)[2], 0x1234);
  EXPECT_EQ((*text)[3], 0x5678);
}

}  // namespace
