// The parameter set of a controller and its 32-byte stored block.
//
// Plaintext layout: 0-11 random filler, 12-19 serial number, 20 beep, 21 play
// method, 22-23 frequency (big-endian), 24 duration, 25 screen number, 26 HID
// enable << 5 | enable, 27 click mode | pop-up << 2 | disable right << 3 |
// mouse sync << 4, 28 right range << 4 | right time, 29 digitizer, 30-31
// filler. The block is stored enciphered; flash adds a 16-bit checksum.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "controller_table.h"

namespace caplib {

inline constexpr std::size_t kBlockLength = 32;
inline constexpr std::size_t kValuesFirst = 12;  // serial number and values: bytes 12-29
inline constexpr std::size_t kValuesCount = 18;
inline constexpr std::size_t kFlashFrameLength = kBlockLength + 2;

using Block = std::array<std::uint8_t, kBlockLength>;
using SerialNumber = std::array<std::uint8_t, 8>;
using PosConfig = std::array<std::uint8_t, 3>;

// Where a set comes from; the two sources differ in their defaults
// (disable right) and in how they treat play method 0.
enum class Source { Flash, Registry };

ParameterValues load_defaults(Source source, int os_code);

// Plaintext block: random filler around the serial number and the values.
Block encode_block(const SerialNumber& serial, const ParameterValues& values, int os_code);
SerialNumber serial_of(std::span<const std::uint8_t, kBlockLength> block);
// Values of a plaintext block, out-of-range ones replaced; enable, HID enable
// and mouse sync are always 1.
ParameterValues decode_block(std::span<const std::uint8_t, kBlockLength> block, Source source, int os_code);

// Enciphers a plaintext block; deciphers a stored one.
Block encipher(Block plain);
Block decipher(Block stored);

// 0x6666 plus the sum of the enciphered bytes, 16 bits.
std::uint16_t flash_checksum(std::span<const std::uint8_t, kBlockLength> stored);

// The three bytes of sub-command 0xC0; persist sets bit 5 of the middle one.
PosConfig pos_config(const ParameterValues& values, bool persist);

// What every save does to a set before it is stored.
void prepare_for_save(ParameterValues& values, int os_code);

// "%02X" of each byte: the name of the controller's registry value.
std::string serial_text(const SerialNumber& serial);
SerialNumber new_serial_number();

}  // namespace caplib
