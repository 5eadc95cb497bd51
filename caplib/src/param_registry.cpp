/*
 * Keeps parameter sets in two registry values, one named by the serial number and a backup named
 * by the USB instance, each a deciphered-on-read, enciphered-on-write 32-byte block. Loading goes
 * through KnowSerialNumber, which may read the serial number from flash, and then LoadParamasReg;
 * saving writes both values and reloads, and the exported setters add the POS configuration and
 * display number in one settings turn. The record's parameters_loaded flag gates saving:
 * SetMyHidDeviceParamas does nothing until a load or a default step has set it.
 */
#include "param_registry.h"

#include <algorithm>

#include <platform/registry.h>

#include "caplib/caplib.h"
#include "defaults_file.h"
#include "filter_driver.h"
#include "flash.h"
#include "os_code.h"
#include "random_bytes.h"
#include "trace.h"
#include "turns.h"

namespace caplib {
namespace {

namespace reg = platform::registry;

bool read_backup(const ControllerRecord& record, Block& block) {
  return ReadRegBinary(kBackupKey, backup_value_name(record.unique_id.view()), block);
}

// A whole set saved may differ from the one the controller and the filter
// driver were last told (another program's, or the defaults), so they are told
// its POS configuration and display number in the same settings turn, as a
// setter tells them its value: both are left with what the last set stored
// gives. The result is the save's.
int save_and_send(int index) {
  if (SetMyHidDeviceParamas(index) == 0) return 0;
  SetPOSConfig(index, false);
  // The display number's result is ignored; the result reports the save only.
  SendDisplayNum(index, controller(index)->parameters.screen_number);
  return 1;
}

}  // namespace

std::string backup_value_name(std::string_view unique_id) {
  const auto amp = unique_id.rfind('&');
  // Keeps the trailing "&": "ab&cd&ef" gives "ab&cd&"; an id with no "&" is used whole.
  return std::string(amp == std::string_view::npos ? unique_id : unique_id.substr(0, amp + 1));
}

bool ReadRegBinary(std::string_view key, std::string_view name, Block& block) {
  Block stored{};
  std::size_t size = 0;
  if (reg::query_into(key, name, stored, size) != reg::Status::Ok) return false;
  // Returns the plaintext; the caller checks the serial number inside when it matters.
  block = decipher(stored);
  return true;
}

bool WriteRegBinary(std::string_view key, std::string_view name, const Block& values, std::size_t first,
                    std::size_t count) {
  Block plain{};
  // Only the requested range is taken from the caller's block; everything else is fresh random
  // filler, so bytes outside 12-29 differ on each write.
  fill_random(plain);
  std::copy_n(values.begin() + first, count, plain.begin() + first);
  const Block stored = encipher(plain);
  // The key is created first, since a value cannot be set under a missing key.
  if (reg::create_key(key) != reg::Status::Ok) return false;
  return reg::set(key, name, reg::Type::Binary, stored) == reg::Status::Ok;
}

int GetMyHidDeviceParamas(int index) { return KnowSerialNumber(index) == 1 ? LoadParamasReg(index) : 0; }

int KnowSerialNumber(int index) {
  ControllerRecord* record = controller(index);
  if (record == nullptr) return 0;
  // A loaded set means the record's serial number is trusted as is; otherwise it is read from
  // flash, up to 11 attempts.
  if (record->parameters_loaded != 0 || GetMySN(index) == 1) return 1;
  record->parameters = load_defaults(Source::Registry, os_code());
  return 0;
}

int LoadParamasReg(int index) {
  ControllerRecord* record = controller(index);
  if (record == nullptr) return 0;
  const int os = os_code();
  // Defaults first, so any failure below leaves the registry defaults in the record and
  // parameters_loaded unchanged.
  record->parameters = load_defaults(Source::Registry, os);
  Block block{};
  if (!ReadRegBinary(kParameterKey, serial_text(record->serial_number), block)) return 0;
  // A value whose inner serial number does not match its name is rejected, so a block copied under
  // another name is never loaded.
  if (serial_of(block) != record->serial_number) {
    trace("registry block of %s carries another serial number", serial_text(record->serial_number).c_str());
    return 0;
  }
  record->parameters_loaded = 1;
  record->parameters = decode_block(block, Source::Registry, os);
  return 1;
}

int GetDefaultParamasReg(int index) {
  ControllerRecord* record = controller(index);
  Block block{};
  // No serial-number check here: the backup is named by the USB instance and its values are taken
  // whatever serial number it carries.
  if (record == nullptr || !read_backup(*record, block)) return 0;
  record->parameters_loaded = 1;
  record->parameters = decode_block(block, Source::Registry, os_code());
  return 1;
}

int SetMyHidDeviceParamas(int index) {
  ControllerRecord* record = controller(index);
  if (record == nullptr || record->parameters_loaded != 1) return 0;
  const int os = os_code();
  prepare_for_save(record->parameters, os);
  const Block block = encode_block(record->serial_number, record->parameters, os);
  // When the main value cannot be written, the backup is not attempted and nothing is reloaded.
  if (!WriteRegBinary(kParameterKey, serial_text(record->serial_number), block, kValuesFirst, kValuesCount)) return 0;
  const bool backup = WriteRegBinary(kBackupKey, backup_value_name(record->unique_id.view()), block, kValuesFirst,
                                     kValuesCount);
  // The reload reads the value back through decode_block, so the record ends up with values
  // normalised as stored; its result does not change the return value.
  GetMyHidDeviceParamas(index);
  return backup ? 1 : 0;
}

}  // namespace caplib

using namespace caplib;

extern "C" {

int GetCurrAllParamasReg(int index) { return GetMyHidDeviceParamas(index); }

// A save in the settings turn lands between other programs' changes, never
// between the load and the save of one.
int SetCurrAllParamas(int index) {
  const Turn turn = Turn::settings();
  return turn.held() ? save_and_send(index) : 0;
}

int SetDefaultParamas(int index) {
  ControllerRecord* record = controller(index);
  if (record == nullptr) return 0;
  int result = 0;
  {
    const Turn turn = Turn::settings();
    if (!turn.held()) return 0;
    GetMyHidDeviceParamas(index);
    // parameters_loaded may already be 1 from an earlier load; either way the backup set, or else
    // the INI defaults, replaces the values and is saved.
    if (record->parameters_loaded == 1) {
      if (GetDefaultParamasReg(index) == 0) GetINIDefault(index);
      result = save_and_send(index);
    } else {
      // With no registry set, the flash load supplies the set and saves it.
      result = GetMyHidDeviceParamasFlash(index);
    }
  }
  // Runs after the inner block, so the settings turn is released before raw input devices are
  // enumerated again.
  if (result == 1) ReenumRawInputDevice();
  return result;
}

int LoadCurrDateFromReg(int index, unsigned char* block) {
  ControllerRecord* record = controller(index);
  Block plain{};
  // Copies 32 deciphered bytes, filler included, into the caller's buffer without a serial-number
  // check.
  if (record == nullptr || block == nullptr || !ReadRegBinary(kParameterKey, serial_text(record->serial_number), plain))
    return 0;
  std::copy(plain.begin(), plain.end(), block);
  return 1;
}

int LoadCurrDateFromBackupReg(int index, unsigned char* block) {
  ControllerRecord* record = controller(index);
  Block plain{};
  if (record == nullptr || block == nullptr || !read_backup(*record, plain)) return 0;
  std::copy(plain.begin(), plain.end(), block);
  return 1;
}

}  // extern "C"
