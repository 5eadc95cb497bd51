/*
 * Enciphers and deciphers 8-byte blocks in place. in_words loads a block as two big-endian words,
 * runs the cycle loop on them and stores them back. each_block applies a block function to each
 * whole 8-byte block of a buffer.
 */
#include "tea.h"

namespace caplib {
namespace {

constexpr std::uint32_t kDelta = 0x9E3779B9;
constexpr int kCycles = 32;

std::uint32_t load_be(std::span<const std::uint8_t, 4> b) {
  // Bytes 01 02 03 04 load as 0x01020304.
  return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

void store_be(std::uint32_t v, std::span<std::uint8_t, 4> b) {
  b[0] = static_cast<std::uint8_t>(v >> 24);
  b[1] = static_cast<std::uint8_t>(v >> 16);
  b[2] = static_cast<std::uint8_t>(v >> 8);
  b[3] = static_cast<std::uint8_t>(v);
}

template <class Transform>
void in_words(std::span<std::uint8_t, 8> block, Transform&& transform) {
  std::uint32_t v0 = load_be(block.first<4>()), v1 = load_be(block.last<4>());
  transform(v0, v1);
  store_be(v0, block.first<4>());
  store_be(v1, block.last<4>());
}

template <class Cipher>
void each_block(std::span<std::uint8_t> data, const TeaKey& key, Cipher&& cipher) {
  // A tail shorter than 8 bytes is left as it is.
  for (std::size_t i = 0; i + 8 <= data.size(); i += 8) cipher(data.subspan(i).first<8>(), key);
}

}  // namespace

void tea_encipher(std::span<std::uint8_t, 8> block, const TeaKey& k) {
  in_words(block, [&](std::uint32_t& v0, std::uint32_t& v1) {
    std::uint32_t sum = 0;
    for (int i = 0; i < kCycles; ++i) {
      // sum wraps modulo 2^32, as unsigned arithmetic does.
      sum += kDelta;
      v0 += ((v1 << 4) + k[0]) ^ (v1 + sum) ^ ((v1 >> 5) + k[1]);
      v1 += ((v0 << 4) + k[2]) ^ (v0 + sum) ^ ((v0 >> 5) + k[3]);
    }
  });
}

void tea_decipher(std::span<std::uint8_t, 8> block, const TeaKey& k) {
  in_words(block, [&](std::uint32_t& v0, std::uint32_t& v1) {
    // kDelta * 32 wraps modulo 2^32 to the sum that encipher ends with. Each cycle then undoes v1
    // before v0, the reverse of encipher's order.
    std::uint32_t sum = kDelta * kCycles;
    for (int i = 0; i < kCycles; ++i) {
      v1 -= ((v0 << 4) + k[2]) ^ (v0 + sum) ^ ((v0 >> 5) + k[3]);
      v0 -= ((v1 << 4) + k[0]) ^ (v1 + sum) ^ ((v1 >> 5) + k[1]);
      sum -= kDelta;
    }
  });
}

void tea_encipher_blocks(std::span<std::uint8_t> data, const TeaKey& key) {
  each_block(data, key, [](std::span<std::uint8_t, 8> b, const TeaKey& k) { tea_encipher(b, k); });
}

void tea_decipher_blocks(std::span<std::uint8_t> data, const TeaKey& key) {
  each_block(data, key, [](std::span<std::uint8_t, 8> b, const TeaKey& k) { tea_decipher(b, k); });
}

}  // namespace caplib
