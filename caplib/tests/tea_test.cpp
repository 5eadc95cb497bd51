/*
 * Checks the TEA cipher in two ways: a known answer that must encipher to the expected block and
 * decipher back, and the block functions, which must encipher each 8-byte block of a buffer on its
 * own, so that equal plain blocks give equal cipher blocks.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "tea.h"

namespace {

using Bytes = std::array<std::uint8_t, 8>;

struct Vector {
  caplib::TeaKey key;
  Bytes plain, cipher;
};

// The published TEA test vector (32 cycles, words read most significant byte first).
TEST(Tea, KnownAnswers) {
  const Vector vectors[] = {
      {{0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0x41, 0xEA, 0x3A, 0x0A, 0x94, 0xBA, 0xA9, 0x40}},
  };
  for (const auto& v : vectors) {
    Bytes block = v.plain;
    caplib::tea_encipher(block, v.key);
    EXPECT_EQ(block, v.cipher);
    caplib::tea_decipher(block, v.key);
    EXPECT_EQ(block, v.plain);
  }
}

TEST(Tea, BlocksAreEncipheredIndependently) {
  const caplib::TeaKey key{1, 2, 3, 4};
  std::array<std::uint8_t, 32> data{};
  data[9] = 0x55;  // only the second block differs from the first
  caplib::tea_encipher_blocks(data, key);
  // Blocks 0 and 2 are both all zero before enciphering, so equal cipher text means no block
  // depends on the one before it, while block 1, which differs, must come out different.
  EXPECT_TRUE(std::equal(data.begin(), data.begin() + 8, data.begin() + 16));
  EXPECT_FALSE(std::equal(data.begin(), data.begin() + 8, data.begin() + 8));
  caplib::tea_decipher_blocks(data, key);
  std::array<std::uint8_t, 32> expected{};
  expected[9] = 0x55;
  EXPECT_EQ(data, expected);
}

}  // namespace
