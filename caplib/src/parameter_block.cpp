/*
 * Converts a controller's parameter set to and from its 32-byte plaintext block, enciphers and
 * deciphers that block, and computes the flash checksum and the three POS configuration bytes.
 * encode_block and decode_block share the byte layout, but decoding replaces out-of-range values
 * and ignores byte 26, so a set does not always read back as it was written.
 */
#include "parameter_block.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "cipher_key.h"
#include "random_bytes.h"

namespace caplib {
namespace {

constexpr std::uint16_t kChecksumBase = 0x6666;

std::uint8_t digitizer_for(int os_code) { return os_code >= 2006 ? 1 : 0; }

std::uint8_t bit(std::uint8_t byte, int n) { return static_cast<std::uint8_t>((byte >> n) & 1); }

// HID enable is shifted to bit 5 without a mask, while enable keeps only bit 0.
std::uint8_t hid_byte(const ParameterValues& v) { return static_cast<std::uint8_t>((v.hid_enable << 5) | (v.enable & 1)); }

std::uint8_t click_byte(const ParameterValues& v) {
  return static_cast<std::uint8_t>((v.click_mode & 3) | ((v.right_down_popup & 1) << 2) | ((v.disable_right & 1) << 3) |
                                   ((v.mouse_sync & 1) << 4));
}

std::uint8_t right_byte(const ParameterValues& v) {
  // Right range 10 and right time 4 give 0xA4; the range is not masked, so values above 15 lose
  // their upper bits in the byte.
  return static_cast<std::uint8_t>((v.right_range << 4) | (v.right_time & 0x0F));
}

}  // namespace

ParameterValues load_defaults(Source source, int os_code) {
  ParameterValues v;
  v.digitizer = digitizer_for(os_code);
  v.beep = 0;
  v.play_method = 1;
  v.frequency = 2000;
  v.duration = 10;
  v.screen_number = 0;
  v.click_mode = 0;
  // The only default that depends on the source: a flash set starts with the right button
  // disabled, a registry set with it enabled.
  v.disable_right = source == Source::Flash ? 1 : 0;
  v.right_time = 4;
  v.right_range = 10;
  v.right_down_popup = 0;
  v.enable = v.hid_enable = v.mouse_sync = 1;
  return v;
}

Block encode_block(const SerialNumber& serial, const ParameterValues& v, int os_code) {
  Block b{};
  fill_random(b);
  std::copy(serial.begin(), serial.end(), b.begin() + kValuesFirst);
  b[20] = v.beep;
  b[21] = v.play_method;
  b[22] = static_cast<std::uint8_t>(v.frequency >> 8);
  // Big-endian: the default 2000 is stored as 0x07, 0xD0.
  b[23] = static_cast<std::uint8_t>(v.frequency);
  b[24] = v.duration;
  b[25] = v.screen_number;
  b[26] = hid_byte(v);
  b[27] = click_byte(v);
  b[28] = right_byte(v);
  // Below 2006 the digitizer byte is always written as 0, whatever the set holds.
  b[29] = os_code < 2006 ? 0 : v.digitizer;
  return b;
}

SerialNumber serial_of(std::span<const std::uint8_t, kBlockLength> block) {
  SerialNumber serial{};
  std::copy_n(block.begin() + kValuesFirst, serial.size(), serial.begin());
  return serial;
}

ParameterValues decode_block(std::span<const std::uint8_t, kBlockLength> b, Source source, int os_code) {
  ParameterValues v;
  v.beep = b[20] > 3 ? 1 : b[20];
  const bool play_ok = b[21] == 1 || b[21] == 2 || (source == Source::Registry && b[21] == 0);
  // Flash accepts play methods 1 and 2, the registry also 0; any other value becomes 1 from flash
  // and 0 from the registry.
  v.play_method = play_ok ? b[21] : (source == Source::Flash ? 1 : 0);
  v.frequency = std::uint32_t{b[22]} * 256 + b[23];
  // A frequency outside 500-3000 falls back to 2000.
  if (v.frequency < 500 || v.frequency > 3000) v.frequency = 2000;
  v.duration = b[24] < 10 || b[24] > 50 ? 10 : b[24];
  v.screen_number = b[25] > 9 ? 0 : b[25];
  v.click_mode = b[27] & 3;
  v.right_down_popup = bit(b[27], 2);
  v.disable_right = bit(b[27], 3);
  v.right_time = b[28] & 0x0F;
  v.right_range = b[28] >> 4;
  // A byte above 1 is replaced by the OS default, and below 2006 the flag is 0 whatever was
  // stored.
  v.digitizer = b[29] > 1 ? digitizer_for(os_code) : b[29];
  if (os_code < 2006) v.digitizer = 0;
  // Byte 26 and the mouse-sync bit are not read back; these three fields are forced to 1 instead.
  v.enable = v.hid_enable = v.mouse_sync = 1;
  return v;
}

Block encipher(Block plain) {
  // The block is taken by value, so the caller's copy is left unchanged.
  tea_encipher_blocks(plain, cipher_key());
  return plain;
}

Block decipher(Block stored) {
  tea_decipher_blocks(stored, cipher_key());
  return stored;
}

std::uint16_t flash_checksum(std::span<const std::uint8_t, kBlockLength> stored) {
  std::uint32_t sum = kChecksumBase;
  // The sum is truncated to 16 bits on return, so it wraps.
  for (std::uint8_t b : stored) sum += b;
  return static_cast<std::uint16_t>(sum);
}

PosConfig pos_config(const ParameterValues& v, bool persist) {
  // The click byte uses bits 0-4, leaving bit 5 free for the persist flag.
  return {hid_byte(v), static_cast<std::uint8_t>(click_byte(v) | (persist ? 0x20 : 0)), right_byte(v)};
}

void prepare_for_save(ParameterValues& v, int os_code) {
  v.enable = v.hid_enable = v.mouse_sync = 1;
  if (os_code < 2006) v.digitizer = 0;
}

std::string serial_text(const SerialNumber& s) {
  char text[17];
  // Sixteen hex digits plus the terminator fill the 17-byte buffer exactly.
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X%02X%02X%02X%02X", s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]);
  return text;
}

SerialNumber new_serial_number() {
  SerialNumber serial{};
  fill_random(serial);
  return serial;
}

}  // namespace caplib
