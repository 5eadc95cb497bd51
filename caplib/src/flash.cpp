/*
 * Moves a controller's parameter set between its flash and the record kept per controller index,
 * and sends the POS configuration that follows from it. ReadParamas and WriteParamas frame the
 * enciphered 32-byte block with its checksum inside one framed exchange; the index-based functions
 * open the device, fill or use the record's serial number, parameters and parameters_loaded flag,
 * and hand over to the registry functions. Most index-based functions that send the set or write
 * flash check parameters_loaded == 1 first, so a load or default step has to come before them. The
 * exported functions at the end wrap these steps in a settings turn.
 */
#include "flash.h"

#include <algorithm>
#include <array>

#include <platform/hid.h>
#include <platform/os.h>

#include "caplib/caplib.h"
#include "defaults_file.h"
#include "identity.h"
#include "os_code.h"
#include "param_registry.h"
#include "trace.h"
#include "turns.h"

namespace caplib {
namespace {

constexpr std::uint8_t kCommandId = 0x08;
constexpr std::uint8_t kFlashOp = 0xA8;
constexpr std::uint8_t kFlashLength = static_cast<std::uint8_t>(kFlashFrameLength);
constexpr std::uint8_t kClearOp = 0x40;

// Reads until one attempt passes its checksum, waiting between attempts; the
// result of the last attempt.
FlashRead read_with_retries(const Device& device, int protocol_class, Block& block, int attempts) {
  FlashRead result = FlashRead::Failed;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (attempt > 0) platform::os::sleep_ms(kFlashRetryMs);
    result = ReadParamas(device, block, protocol_class);
    if (result == FlashRead::Good) break;
  }
  return result;
}

// The 64-byte flash command: 08 A8 n, the frame at byte 4 (class 1, after one
// zero byte) or at byte 8 (others, after four zero bytes).
std::array<std::uint8_t, kReportLength> flash_command(std::span<const std::uint8_t> frame, int protocol_class) {
  std::array<std::uint8_t, kReportLength> report{};
  report[0] = kCommandId;
  report[1] = kFlashOp;
  report[2] = kFlashLength;
  // Only the 34 frame bytes are copied; the rest of the report stays zero, including the padding
  // between byte 2 and the payload offset.
  std::copy(frame.begin(), frame.end(), report.begin() + static_cast<std::ptrdiff_t>(payload_offset(protocol_class)));
  return report;
}

}  // namespace

FlashRead ReadParamas(const Device& device, Block& block, int protocol_class) {
  std::array<std::uint8_t, kReportLength> response{};
  const bool ok = framed_exchange(device, protocol_class, [&] {
    // The request names the same frame length as a write, so the response carries the 32 stored
    // bytes followed by the two checksum bytes.
    return read_request(device, request_length(protocol_class), {0x06, 0xA1, kFlashLength, 0x00}, response);
  });
  if (!ok) return FlashRead::Failed;
  const std::size_t offset = payload_offset(protocol_class);
  Block stored{};
  std::copy_n(response.begin() + static_cast<std::ptrdiff_t>(offset), kBlockLength, stored.begin());
  const std::uint16_t checksum =
      static_cast<std::uint16_t>(response[offset + kBlockLength] | (response[offset + kBlockLength + 1] << 8));
  // The checksum covers the enciphered bytes, so it is checked before deciphering; on BadChecksum
  // the caller's block is left untouched.
  if (flash_checksum(stored) != checksum) return FlashRead::BadChecksum;
  block = decipher(stored);
  return FlashRead::Good;
}

bool WriteParamas(const Device& device, const SerialNumber& serial, const ParameterValues& values,
                  int protocol_class) {
  // encode_block puts fresh random filler around the values, so two writes of the same set give
  // different stored bytes and checksums.
  const Block stored = encipher(encode_block(serial, values, os_code()));
  std::array<std::uint8_t, kFlashFrameLength> frame{};
  std::copy(stored.begin(), stored.end(), frame.begin());
  const std::uint16_t checksum = flash_checksum(stored);
  // Low byte first: a checksum of 0x1234 is stored as 34 12.
  frame[kBlockLength] = static_cast<std::uint8_t>(checksum);
  frame[kBlockLength + 1] = static_cast<std::uint8_t>(checksum >> 8);
  const auto report = flash_command(frame, protocol_class);
  return framed_exchange(device, protocol_class, [&] { return platform::hid::set_feature(device, report); });
}

bool ClearFlash(const Device& device, int protocol_class) {
  // Unlike the other exchanges, this one asks to stay in maintenance mode afterwards, which
  // matters for class-1 controllers.
  return framed_exchange(
      device, protocol_class, [&] { return send_command(device, {kCommandId, kFlashOp, kClearOp}); },
      Afterwards::StayInMaintenance);
}

int SetMyHidDeviceParamasFlash(int index) {
  ControllerRecord* record = controller(index);
  if (record == nullptr || record->parameters_loaded != 1) return 0;
  Device device = GetHidDeviceHandle(index);
  if (!device) return 0;
  // Changes the record itself (enable, HID enable and mouse sync set to 1, digitizer cleared below
  // 2006) even if the write then fails.
  prepare_for_save(record->parameters, os_code());
  return WriteParamas(device, record->serial_number, record->parameters, record->protocol_class) ? 1 : 0;
}

int GetMyHidDeviceParamasFlash(int index) {
  ControllerRecord* record = controller(index);
  if (record == nullptr) return 0;
  int result = 0;
  {
    Device device = GetHidDeviceHandle(index);
    if (!device) return 0;
    const int os = os_code();
    // Defaults go into the record first, so a Failed read leaves the flash defaults there, with
    // parameters_loaded 0.
    record->parameters = load_defaults(Source::Flash, os);
    record->parameters_loaded = 0;
    Block block{};
    switch (read_with_retries(device, record->protocol_class, block, kFlashLoadAttempts)) {
      case FlashRead::Good:
        record->serial_number = serial_of(block);
        record->parameters = decode_block(block, Source::Flash, os);
        record->parameters_loaded = 1;
        result = 1;
        break;
      case FlashRead::BadChecksum:
        trace("controller %d: no valid block in flash, new serial number", index);
        // A block that arrives but fails its checksum is replaced: a fresh random serial number,
        // the backup set if the registry has one, otherwise the INI defaults, written back to
        // flash at once.
        record->serial_number = new_serial_number();
        record->parameters_loaded = 1;
        if (GetDefaultParamasReg(index) == 0) GetINIDefault(index);
        SetMyHidDeviceParamasFlash(index);
        result = 1;
        break;
      case FlashRead::Failed:
        record->parameters_loaded = 0;
        break;
    }
    // Applies in every case, including Failed, so the record never carries a digitizer flag below
    // 2006.
    if (os < 2006) record->parameters.digitizer = 0;
  }
  if (record->parameters_loaded == 1) {
    // Only a loaded set is saved to the registry and sent, with persist off.
    SetMyHidDeviceParamas(index);
    SetPOSConfig(index, false);
  }
  return result;
}

int GetMySN(int index) {
  ControllerRecord* record = controller(index);
  if (record == nullptr) return 0;
  // The serial number is zeroed first, so a failed read leaves eight zero bytes rather than an old
  // number.
  record->serial_number.fill(0);
  Device device = GetHidDeviceHandle(index);
  if (!device) return 0;
  Block block{};
  if (read_with_retries(device, record->protocol_class, block, kSerialReadAttempts) != FlashRead::Good) return 0;
  record->serial_number = serial_of(block);
  return 1;
}

int ChkMyHidDeviceParamas(int index) {
  ControllerRecord* record = controller(index);
  if (record == nullptr) return 0;
  Device device = GetHidDeviceHandle(index);
  if (!device) return 0;
  Block flash{}, registry{};
  // The results are 0 same, 1 flash unreadable, 2 no registry value, 3 differ. The registry value
  // is named by the record's serial number, not the one just read from flash.
  if (read_with_retries(device, record->protocol_class, flash, kSerialReadAttempts) != FlashRead::Good) return 1;
  if (!ReadRegBinary(kParameterKey, serial_text(record->serial_number), registry)) return 2;
  const auto first = static_cast<std::ptrdiff_t>(kValuesFirst);
  // Compares bytes 12-29 of both deciphered blocks, the serial number and the values; the random
  // filler around them is ignored.
  const bool same = std::equal(flash.begin() + first, flash.begin() + first + kValuesCount, registry.begin() + first);
  return same ? 0 : 3;
}

bool WritePOSConfig(const Device& device, const PosConfig& config, int protocol_class) {
  return vendor_command(device, protocol_class, 0xC0, config[0], config[1], config[2]);
}

int SetPOSConfig(int index, bool persist) {
  ControllerRecord* record = controller(index);
  if (record == nullptr || record->parameters_loaded != 1) return 0;
  Device device = GetHidDeviceHandle(index);
  if (!device) return 0;
  return WritePOSConfig(device, pos_config(record->parameters, persist), record->protocol_class) ? 1 : 0;
}

}  // namespace caplib

using namespace caplib;

extern "C" {

// The three that save a set and send its configuration do both in one
// settings turn, so that the controller is left with the configuration of the
// last set stored, whatever another program changes meanwhile.

int GetCurrAllParamasFlash(int index) {
  const Turn turn = Turn::settings();
  return turn.held() ? GetMyHidDeviceParamasFlash(index) : 0;
}

int InitDefaultParamas(int index) {
  ControllerRecord* record = controller(index);
  if (record == nullptr) return 0;
  const Turn turn = Turn::settings();
  if (!turn.held()) return 0;
  record->parameters_loaded = 1;
  // parameters_loaded is set first so that SetMyHidDeviceParamasFlash accepts the set; a serial
  // number the flash cannot give is replaced by a random one.
  if (GetMySN(index) == 0) record->serial_number = new_serial_number();
  GetCurrXMLID(index);
  GetINIDefault(index);
  const int written = SetMyHidDeviceParamasFlash(index);
  // The registry save and the POS command, this time with persist set, follow only a successful
  // flash write.
  if (written == 1) {
    SetMyHidDeviceParamas(index);
    SetPOSConfig(index, true);
  }
  return written;
}

int WriteToFlash(int index) {
  const Turn turn = Turn::settings();
  // The set comes from the registry; without a serial number or a registry value nothing is
  // written.
  if (!turn.held() || GetMyHidDeviceParamas(index) == 0) return 0;
  // Flash is rewritten only when its values differ from the registry's (result 3), not when it is
  // unreadable or matches. The result is the POS command's, not the flash write's.
  if (ChkMyHidDeviceParamas(index) == 3) SetMyHidDeviceParamasFlash(index);
  return SetPOSConfig(index, true);
}

unsigned char ChkCurrHidDeviceParamas(int index) { return static_cast<unsigned char>(ChkMyHidDeviceParamas(index)); }

int LoadCurrDateFromFlash(int index, unsigned char* block) {
  ControllerRecord* record = controller(index);
  if (record == nullptr || block == nullptr) return 0;
  Device device = GetHidDeviceHandle(index);
  if (!device) return 0;
  Block plain{};
  // A single read without retries; the caller's buffer must hold 32 bytes, and receives the
  // deciphered plaintext, filler included.
  if (ReadParamas(device, plain, record->protocol_class) != FlashRead::Good) return 0;
  std::copy(plain.begin(), plain.end(), block);
  record->serial_number = serial_of(plain);
  return 1;
}

int ClearParamFromFlash(int index) {
  ControllerRecord* record = controller(index);
  if (record == nullptr) return 0;
  Device device = GetHidDeviceHandle(index);
  // The clear is sent only when the device opened.
  return device && ClearFlash(device, record->protocol_class) ? 1 : 0;
}

}  // extern "C"
