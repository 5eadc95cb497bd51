// The simulated firmware's flash and POS configuration, fed raw reports.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "pct_firmware.h"

namespace {

using nlohmann::json;
using Report = std::vector<std::uint8_t>;

// Builds a 64-byte report with the head at the start and the body copied in from offset at, so at
// plus the body's size must not pass 64.
Report report(std::initializer_list<std::uint8_t> head, std::size_t at = 0, std::vector<std::uint8_t> body = {}) {
  Report r(64, 0);
  std::copy(head.begin(), head.end(), r.begin());
  std::copy(body.begin(), body.end(), r.begin() + static_cast<std::ptrdiff_t>(at));
  return r;
}

// Sends the 0x06 0xA1 0x22 request and returns the 34 bytes of the 0x07 reply from offset. It
// returns empty when the request is refused, as for the maintenance family outside mode 90.
std::vector<std::uint8_t> read_flash(json& fw, std::size_t offset) {
  if (!sim::pct::set_feature(fw, report({0x06, 0xA1, 0x22}))) return {};
  std::array<std::uint8_t, 64> r{0x07};
  EXPECT_TRUE(sim::pct::get_feature(fw, r));
  return {r.begin() + static_cast<std::ptrdiff_t>(offset), r.begin() + static_cast<std::ptrdiff_t>(offset + 34)};
}

std::vector<std::uint8_t> a_frame() {
  std::vector<std::uint8_t> frame(34);
  // Each byte gets a different value (1, 8, 15, ...), so a shifted or partial copy does not
  // compare equal.
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return frame;
}

TEST(PctFlashFirmware, DirectFamilyStoresTheFrameAsSentAndClears) {
  json fw = sim::pct::new_firmware({{"firmware_id", 0x20008188}});
  // The direct family's frame sits at byte 8, where the maintenance family's sits at byte 4.
  EXPECT_EQ(read_flash(fw, 8), std::vector<std::uint8_t>(34, 0xFF));  // erased
  ASSERT_TRUE(sim::pct::set_feature(fw, report({0x08, 0xA8, 0x22}, 8, a_frame())));
  EXPECT_EQ(read_flash(fw, 8), a_frame());
  fw["bad_checksum"] = true;
  // With bad_checksum set, byte 32 of the frame read back no longer matches what was written.
  EXPECT_NE(read_flash(fw, 8)[32], a_frame()[32]);
  // The 0x40 sub-command removes the flash entry altogether.
  ASSERT_TRUE(sim::pct::set_feature(fw, report({0x08, 0xA8, 0x40})));
  EXPECT_TRUE(fw["flash"].is_null());
}

TEST(PctFlashFirmware, MaintenanceFamilyTouchesFlashOnlyInMode90) {
  json fw = sim::pct::new_firmware({{"firmware_id", 0x30120183}});
  const Report write = report({0x08, 0xA8, 0x22}, 4, a_frame());
  EXPECT_FALSE(sim::pct::set_feature(fw, write));
  EXPECT_TRUE(read_flash(fw, 4).empty());
  ASSERT_TRUE(sim::pct::set_feature(fw, report({0x08, 0x91, 0x02, 0x00, 0x82, 0x90})));
  ASSERT_TRUE(sim::pct::set_feature(fw, write));
  EXPECT_EQ(read_flash(fw, 4), a_frame());
}

TEST(PctFlashFirmware, PosConfigurationKeepsItsBytesAndPersistBit) {
  json fw = sim::pct::new_firmware({{"firmware_id", 0x20008188}});
  ASSERT_TRUE(sim::pct::set_feature(fw, report({0x08, 0x84, 0xC0, 0x00, 0x21, 0x37, 0xA6})));
  EXPECT_EQ(fw["pos_config"], json::array({0x21, 0x37, 0xA6}));
  // Bit 0x20 of the second byte is the persist bit: 0x37 has it set and 0x17 has it clear, with
  // the other bits the same.
  EXPECT_TRUE(fw["pos_persist"].get<bool>());
  EXPECT_NE(sim::pct::describe(fw).find("POS config 21 37 A6 (persist)"), std::string::npos);
  ASSERT_TRUE(sim::pct::set_feature(fw, report({0x08, 0x84, 0xC0, 0x00, 0x21, 0x17, 0xA6})));
  EXPECT_FALSE(fw["pos_persist"].get<bool>());
}

}  // namespace
