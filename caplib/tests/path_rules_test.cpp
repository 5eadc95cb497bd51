/*
 * Checks three helpers that pull pieces out of device path text: the unique id and the piece
 * holding COL from a '#'-separated interface path, and four bytes of a hex number from a device
 * name. Each test feeds fixed strings and compares the exact result.
 */
#include "path_rules.h"

#include <gtest/gtest.h>

namespace caplib {
namespace {

constexpr const char* kPath =
    "\\\\?\\HID#VID_2575&PID_0101&COL01#7&2A3B4C5D&0&0000#{4D1E55B2-F16F-11CF-88CB-001111000030}";

TEST(PathRules, UniqueIdIsTheLastPieceWithoutIdCutToElevenCharacters) {
  // The last piece before the brace is "7&2A3B4C5D&0&0000", and only its first eleven characters
  // are kept.
  EXPECT_EQ(unique_id(kPath), "7&2A3B4C5D&");
  // Pieces after the first brace do not count, even without "ID".
  EXPECT_EQ(unique_id("\\\\?\\HID#VID_2575&PID_0101#7&1&0#{ABC#XYZ}"), "7&1&0");
  EXPECT_EQ(unique_id("\\\\?\\HID#VID_2575"), "");
}

TEST(PathRules, ColTokenIsTheWholePieceThatContainsCol) {
  EXPECT_EQ(col_token(kPath), "VID_2575&PID_0101&COL01");
  EXPECT_EQ(col_token("\\\\?\\HID#VID_2575&PID_0101#7&2A3B4C5D&0&0000#{X}"), "");
}

TEST(PathRules, PdoNumberReadsUpToEightHexDigitsMostSignificantFirst) {
  struct Case {
    const char* name;
    std::array<std::uint8_t, 4> expected;
  } cases[] = {
      {"\\Device\\0000006b", {0x00, 0x00, 0x00, 0x6B}},
      {"\\Device\\1A2b3C4d", {0x1A, 0x2B, 0x3C, 0x4D}},
      {"\\Device\\12345678FF", {0x12, 0x34, 0x56, 0x78}},  // only the first 8 characters
      {"\\Device\\00AbXYZ", {0x00, 0x00, 0x00, 0xAB}},     // stops at the first non-digit
      {"\\Device\\", {0, 0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(pdo_number(c.name), c.expected) << c.name;
}

}  // namespace
}  // namespace caplib
