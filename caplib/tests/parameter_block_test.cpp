/*
 * Tests how a controller's parameter set is encoded into the 32-byte stored block, with no device
 * involved. encode_block lays the values out at fixed offsets and adds filler that differs between
 * saves. encipher and decipher convert between that block and its stored form. decode_block reads
 * the block back and replaces out-of-range values with a default that depends on whether the block
 * came from flash or from the registry. The year argument decides whether the digitizer value is
 * kept.
 */
#include <gtest/gtest.h>

#include "parameter_block.h"
#include "sample_parameters.h"

namespace caplib {
namespace {

// Year values passed to encode_block and decode_block, one at 2006 and one below it.
constexpr int kVista = 2006, kXp = 2003;
const SerialNumber kSerial{1, 2, 3, 4, 5, 6, 7, 8};


// Field-by-field equality, so that whole decoded sets can be compared.
bool operator==(const ParameterValues& a, const ParameterValues& b) {
  return a.digitizer == b.digitizer && a.beep == b.beep && a.play_method == b.play_method &&
         a.frequency == b.frequency && a.duration == b.duration && a.screen_number == b.screen_number &&
         a.click_mode == b.click_mode && a.disable_right == b.disable_right && a.right_time == b.right_time &&
         a.right_range == b.right_range && a.right_down_popup == b.right_down_popup && a.enable == b.enable &&
         a.hid_enable == b.hid_enable && a.mouse_sync == b.mouse_sync;
}

// Layout of the sample set: byte 20 is beep, 21 play method, 22 and 23 frequency with the high
// byte first (2500 = 0x09C4), 24 duration, 25 screen number and 29 digitizer.
TEST(StoredBlock, LayoutOfAFullSet) {
  const Block b = encode_block(kSerial, caplib_test::sample_parameter_set(), kVista);
  EXPECT_EQ(serial_of(b), kSerial);
  EXPECT_EQ(b[20], 3);
  EXPECT_EQ(b[21], 2);
  EXPECT_EQ(b[22], 0x09);  // 2500
  EXPECT_EQ(b[23], 0xC4);
  EXPECT_EQ(b[24], 30);
  EXPECT_EQ(b[25], 1);
  EXPECT_EQ(b[26], 0x21);
  EXPECT_EQ(b[27], 0x2 | 0x4 | 0x10);
  EXPECT_EQ(b[28], 0xC6);
  EXPECT_EQ(b[29], 1);
}

TEST(StoredBlock, FullSetSurvivesEncipherment) {
  const Block plain = encode_block(kSerial, caplib_test::sample_parameter_set(), kVista);
  const Block stored = encipher(plain);
  EXPECT_NE(stored, plain);
  EXPECT_EQ(decipher(stored), plain);
  EXPECT_TRUE(decode_block(decipher(stored), Source::Flash, kVista) == caplib_test::sample_parameter_set());

  // Below 2006 the digitizer is neither stored nor loaded.
  EXPECT_EQ(encode_block(kSerial, caplib_test::sample_parameter_set(), kXp)[29], 0);
  EXPECT_EQ(decode_block(plain, Source::Registry, kXp).digitizer, 0);
}

// Bytes 12 to 29 hold the values and match, yet the blocks still differ, so the filler lies
// outside them.
TEST(StoredBlock, FillerDiffersBetweenSavesOfTheSameValues) {
  const Block a = encode_block(kSerial, caplib_test::sample_parameter_set(), kVista), b = encode_block(kSerial, caplib_test::sample_parameter_set(), kVista);
  EXPECT_TRUE(std::equal(a.begin() + 12, a.begin() + 30, b.begin() + 12));
  EXPECT_NE(a, b);
}

// Each case overwrites one byte and gives the value expected from a flash load and from a registry
// load. wide or narrow points at the field to check, and the other is null. A play method of 0 is
// kept from the registry but replaced by 1 from flash. Screen number 9 is kept, while 10 becomes
// 0.
TEST(StoredBlock, OutOfRangeValuesAreReplacedOnLoad) {
  struct Case {
    std::size_t byte;
    std::uint8_t stored;
    std::uint32_t ParameterValues::*wide;
    std::uint8_t ParameterValues::*narrow;
    unsigned from_flash, from_registry;
  };
  const Case cases[] = {
      {20, 4, nullptr, &ParameterValues::beep, 1, 1},
      {21, 0, nullptr, &ParameterValues::play_method, 1, 0},
      {21, 3, nullptr, &ParameterValues::play_method, 1, 0},
      {24, 5, nullptr, &ParameterValues::duration, 10, 10},
      {24, 51, nullptr, &ParameterValues::duration, 10, 10},
      {25, 10, nullptr, &ParameterValues::screen_number, 0, 0},
      {25, 9, nullptr, &ParameterValues::screen_number, 9, 9},
      {29, 2, nullptr, &ParameterValues::digitizer, 1, 1},
      {22, 0x01, &ParameterValues::frequency, nullptr, 2000, 2000},  // 0x01C4 = 452
      {22, 0x0B, &ParameterValues::frequency, nullptr, 2000, 2000},  // 0x0BC4 = 3012
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("byte " + std::to_string(c.byte) + " = " + std::to_string(c.stored));
    Block b = encode_block(kSerial, caplib_test::sample_parameter_set(), kVista);
    b[c.byte] = c.stored;
    for (auto [source, expected] : {std::pair{Source::Flash, c.from_flash}, {Source::Registry, c.from_registry}}) {
      const ParameterValues v = decode_block(b, source, kVista);
      // Reads through whichever member pointer is set.
      EXPECT_EQ(c.wide ? v.*c.wide : v.*c.narrow, expected);
    }
  }
}

// Even with byte 26 and bit 0x10 of byte 27 cleared, enable, hid_enable and mouse_sync load as 1.
TEST(StoredBlock, EnableBitsAlwaysLoadAsOne) {
  Block b = encode_block(kSerial, caplib_test::sample_parameter_set(), kVista);
  b[26] = 0;
  b[27] &= ~0x10;
  const ParameterValues v = decode_block(b, Source::Flash, kVista);
  EXPECT_EQ(v.enable, 1);
  EXPECT_EQ(v.hid_enable, 1);
  EXPECT_EQ(v.mouse_sync, 1);
}

// The checksum adds all 32 bytes to 0x6666 in 16 bits: 32 * 0xFF = 0x1FE0, which gives 0x8646.
TEST(StoredBlock, ChecksumIsSumPlus6666In16Bits) {
  Block stored{};
  EXPECT_EQ(flash_checksum(stored), 0x6666);
  stored.fill(0xFF);
  EXPECT_EQ(flash_checksum(stored), static_cast<std::uint16_t>(0x6666 + 32 * 0xFF));
}

// Asking for persistence sets bit 0x20 of the second byte, so 0x17 becomes 0x37.
TEST(PosConfig, BytesAndPersistBit) {
  ParameterValues v = caplib_test::sample_parameter_set();
  v.click_mode = 3;
  v.right_down_popup = 1;
  v.disable_right = 0;
  v.right_range = 10;
  v.right_time = 6;
  EXPECT_EQ(pos_config(v, false), (PosConfig{0x21, 0x17, 0xA6}));
  EXPECT_EQ(pos_config(v, true), (PosConfig{0x21, 0x37, 0xA6}));
}

// Each byte is written as two upper-case hex digits, and two new serial numbers differ.
TEST(SerialNumber, NamesTheRegistryValueInUpperCaseHex) {
  EXPECT_EQ(serial_text({0x0A, 0xBC, 0, 1, 2, 3, 0xFE, 0xFF}), "0ABC00010203FEFF");
  EXPECT_NE(new_serial_number(), new_serial_number());
}

}  // namespace
}  // namespace caplib
