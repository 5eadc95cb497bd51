// Stored parameter blocks (flash and registry) as a controller or the registry
// may hold them: deciphering and enciphering are inverse, decoding gives values
// in range, and decode-encode-decode gives the same values and serial number.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "parameter_block.h"

namespace {

// Compares every value field but not the serial number, which the loop checks on its own through
// serial_of.
bool same(const caplib::ParameterValues& a, const caplib::ParameterValues& b) {
  return a.digitizer == b.digitizer && a.beep == b.beep && a.play_method == b.play_method &&
         a.frequency == b.frequency && a.duration == b.duration && a.screen_number == b.screen_number &&
         a.click_mode == b.click_mode && a.disable_right == b.disable_right && a.right_time == b.right_time &&
         a.right_range == b.right_range && a.right_down_popup == b.right_down_popup && a.enable == b.enable &&
         a.hid_enable == b.hid_enable && a.mouse_sync == b.mouse_sync;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < caplib::kBlockLength) return 0;
  caplib::Block stored{};
  std::memcpy(stored.data(), data, stored.size());
  // The byte after the block chooses the OS code so that the fuzzer reaches both: an odd byte such
  // as 0x07 gives 2003, and an even or missing byte gives 2006.
  const int os_code = size > caplib::kBlockLength && data[caplib::kBlockLength] % 2 ? 2003 : 2006;
  if (caplib::encipher(caplib::decipher(stored)) != stored) std::abort();
  const caplib::Block plain = caplib::decipher(stored);
  // Run only so that any block passes through the checksum; its result is not checked.
  caplib::flash_checksum(stored);
  for (const auto source : {caplib::Source::Flash, caplib::Source::Registry}) {
    const caplib::ParameterValues values = caplib::decode_block(plain, source, os_code);
    if (values.frequency < 500 || values.frequency > 3000 || values.duration < 10 || values.duration > 50)
      std::abort();
    const caplib::SerialNumber serial = caplib::serial_of(plain);
    caplib::ParameterValues saved = values;
    // The round trip is compared with the prepared copy, because prepare_for_save may change
    // values before encoding, and what decodes must equal what was saved, not what was first read.
    caplib::prepare_for_save(saved, os_code);
    const caplib::Block again = caplib::encode_block(serial, saved, os_code);
    if (caplib::serial_of(again) != serial) std::abort();
    if (!same(caplib::decode_block(again, source, os_code), saved)) std::abort();
    // Run for each source, with true only for flash, so the POS configuration is built from every
    // decoded set.
    caplib::pos_config(values, source == caplib::Source::Flash);
  }
  return 0;
}
