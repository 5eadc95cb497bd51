// TEA, 32 cycles, on 8-byte blocks read as two big-endian 32-bit words.
#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace caplib {

using TeaKey = std::array<std::uint32_t, 4>;

void tea_encipher(std::span<std::uint8_t, 8> block, const TeaKey& key);
void tea_decipher(std::span<std::uint8_t, 8> block, const TeaKey& key);

// Every 8-byte block of data on its own; data.size() is a multiple of 8.
void tea_encipher_blocks(std::span<std::uint8_t> data, const TeaKey& key);
void tea_decipher_blocks(std::span<std::uint8_t> data, const TeaKey& key);

}  // namespace caplib
