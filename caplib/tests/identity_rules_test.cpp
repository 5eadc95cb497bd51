#include <gtest/gtest.h>

#include "commands.h"
#include "identity.h"

namespace caplib {
namespace {

TEST(ProtocolClass, FollowsTopNibbleThenChipAndBuild) {
  struct Case {
    std::uint32_t firmware_id;
    int expected;
  } cases[] = {
      {0x30000000, 1}, {0x3FFFFFFF, 1}, {0x30120183, 1},  // top nibble 3 whatever the rest
      {0x00008170, 2}, {0x00002170, 2},                    // build 368 on chip 8 and chip 2
      {0x00008168, 2}, {0x00008188, 2},                    // chip 8: 360 and 392
      {0x00008320, 2}, {0x00008338, 2},                    // chip 8: 800 and 824
      {0x00008167, 3}, {0x00008189, 3}, {0x00008339, 3},  // chip 8 just outside
      {0x0000218B, 2}, {0x0000218C, 3},                    // chip 2: 395 in, 396 out
      {0x00002200, 3},                                     // chip 2, build 512
      {0x20008188, 2}, {0x40002170, 2},                    // top nibble other than 3 is ignored
      {0x00004170, 3},                                     // other chip
  };
  for (const auto& c : cases) EXPECT_EQ(protocol_class_of(c.firmware_id), c.expected) << std::hex << c.firmware_id;
}

TEST(FirmwareText, IsBuiltFromTheHexDigitsAndTheRevision) {
  EXPECT_EQ(firmware_text_of(0x30120183), "S3.0.12(r387)");
  EXPECT_EQ(revision_of(0x30120183), 387);
  EXPECT_EQ(chip_of(0x30120183), 0);
  EXPECT_EQ(firmware_text_of(0xABCDEFFF), "SA.B.CD(r4095)");
  EXPECT_EQ(chip_of(0x2000817F), 8);
}

TEST(HybridMode, DependsOnChipAndRevision) {
  struct Case {
    int chip, revision, expected;
  } cases[] = {
      {8, 392, 3}, {8, 799, 3}, {8, 391, 4}, {8, 800, 4}, {2, 407, 4}, {2, 408, 3}, {2, 4095, 3}, {5, 500, 4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(hybrid_mode_for(c.chip, c.revision), c.expected) << "chip " << c.chip << " revision " << c.revision;
}

}  // namespace
}  // namespace caplib
