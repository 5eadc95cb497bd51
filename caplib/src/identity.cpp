/*
 * Reads a controller's identity: the firmware id of feature report 0xF2 and the XML ids, which
 * come from report 0xF4 on class-1 controllers and from indexed string 129 on the others. The
 * firmware id gives the protocol class, revision, chip id and display text; these functions write
 * the record's firmware text and XML ids. GetCurrXMLID uses the record's protocol class, so that
 * class must already be set.
 */
#include "identity.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include <platform/os.h>

#include "caplib/caplib.h"
#include "controller_table.h"
#include "trace.h"

namespace caplib {
namespace {

constexpr std::uint8_t kFirmwareIdReport = 0xF2;
constexpr std::uint8_t kXmlIdReport = 0xF4;
constexpr int kXmlIdString = 129;
constexpr std::uint16_t kXmlSignature = 0x154F;
constexpr std::size_t kIdentityBuffer = 16;
constexpr std::uint32_t kIdentityWaitMs = 500;
constexpr int kXmlAttempts = 5;

std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// Reads the firmware id for the revision and chip-id reads: opens, clears the
// firmware text, reads report 0xF2.
std::optional<std::uint32_t> firmware_id_clearing_text(int index) {
  ControllerRecord* record = controller(index);
  Device device = GetHidDeviceHandle(index);
  if (!device) return std::nullopt;
  // The text is cleared before the read, so after a failed read the record holds no firmware text.
  record->firmware_text.clear();
  return read_firmware_id(device, kIdentityBuffer);
}

struct XmlIds {
  std::uint16_t id1 = 0, id2 = 0;
};

// One class-1 read of report 0xF4; nullopt when the read fails or the
// signature is wrong.
std::optional<XmlIds> read_xml_report(const Device& device) {
  std::array<std::uint8_t, 64> report{};
  report[0] = kXmlIdReport;
  if (!platform::hid::get_feature(device, report)) return std::nullopt;
  // A report whose first byte is not the report id, or whose bytes 2-3 do not hold the expected
  // little-endian signature, counts as a failed read.
  if (report[0] != kXmlIdReport || le16(&report[2]) != kXmlSignature) {
    trace("XML id report without signature");
    return std::nullopt;
  }
  return XmlIds{le16(&report[14]), le16(&report[16])};
}

// One read of indexed string 129: the third and fourth units are the ids.
std::optional<XmlIds> read_xml_string(const Device& device) {
  auto text = platform::hid::indexed_string(device, kXmlIdString);
  if (!text) return std::nullopt;
  // Pads a short string with zero units, so a string of fewer than four units gives zero ids
  // instead of reading past its end.
  text->resize(std::max<std::size_t>(text->size(), 4), u'\0');
  return XmlIds{static_cast<std::uint16_t>((*text)[2]), static_cast<std::uint16_t>((*text)[3])};
}

// Up to kXmlAttempts opens, kIdentityWaitMs apart; an empty handle when none succeeds.
Device handle_with_retries(int index) {
  for (int attempt = 0; attempt < kXmlAttempts; ++attempt) {
    if (attempt > 0) platform::os::sleep_ms(kIdentityWaitMs);
    if (Device device = GetHidDeviceHandle(index)) return device;
  }
  return {};
}

}  // namespace

std::optional<std::uint32_t> read_firmware_id(const Device& device, std::size_t buffer_length) {
  // The buffer is at least 5 bytes, so bytes 1-4 exist whatever length the caller asks for.
  std::vector<std::uint8_t> report(std::max<std::size_t>(buffer_length, 5), 0);
  report[0] = kFirmwareIdReport;
  if (!platform::hid::get_feature(device, report)) return std::nullopt;
  // The top byte is widened before the 24-bit shift, which keeps a byte of 0x80 or more out of
  // signed int overflow.
  return static_cast<std::uint32_t>(report[1] | report[2] << 8 | report[3] << 16 |
                                    static_cast<std::uint32_t>(report[4]) << 24);
}

int protocol_class_of(std::uint32_t firmware_id) {
  if (firmware_id >> 28 == 3) return 1;
  const int chip = chip_of(firmware_id), build = revision_of(firmware_id);
  // Worked example: 0x00008170 has top nibble 0, chip (0x8170 >> 12) & 0xF = 8 and revision 0x170
  // = 368, inside 360-392, so class 2.
  if (chip == 8 && ((build >= 800 && build <= 824) || (build >= 360 && build <= 392))) return 2;
  if (chip == 2 && build >= 360 && build <= 395) return 2;
  return 3;
}

int ChkIsLegacy(int index) {
  Device device = GetHidDeviceHandle(index);
  if (!device) return 0;
  // Uses a 32-byte buffer here, where the revision, chip-id and text reads use 16.
  const auto id = read_firmware_id(device, 32);
  return id ? protocol_class_of(*id) : 0;
}

std::string firmware_text_of(std::uint32_t firmware_id) {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08X", static_cast<unsigned>(firmware_id));
  char text[32];
  // Uses the first four hex digits: 0x30120183 prints as "30120183", giving S3.0.12 with revision
  // 0x183 = 387.
  std::snprintf(text, sizeof text, "S%c.%c.%c%c(r%d)", digits[0], digits[1], digits[2], digits[3],
                revision_of(firmware_id));
  return text;
}

int GetFwRev(int index) {
  const auto id = firmware_id_clearing_text(index);
  return id ? revision_of(*id) : 0;
}

int GetChipID(int index) {
  const auto id = firmware_id_clearing_text(index);
  return id ? chip_of(*id) : 0;
}

}  // namespace caplib

using namespace caplib;

extern "C" {

int GetCurrFWID(int index) {
  platform::os::sleep_ms(kIdentityWaitMs);
  ControllerRecord* record = controller(index);
  Device device = GetHidDeviceHandle(index);
  if (!device) return 0;
  record->firmware_text.clear();
  const auto id = read_firmware_id(device, kIdentityBuffer);
  // The text is set only after a good read; on failure it stays empty from the clear above.
  if (id) record->firmware_text.assign(firmware_text_of(*id));
  return id ? 1 : 0;
}

int GetCurrFWRev(int index) { return GetFwRev(index); }

int GetCurrXMLID(int index) {
  platform::os::sleep_ms(kIdentityWaitMs);
  ControllerRecord* record = controller(index);
  Device device = handle_with_retries(index);
  if (!device) return 0;
  // The ids are cleared once, before the loop; later attempts overwrite them only when a read
  // succeeds.
  record->xml_id1 = record->xml_id2 = 0;
  const bool class1 = record->protocol_class == 1;
  int result = 0;
  for (int attempt = 0; attempt < kXmlAttempts; ++attempt) {
    if (attempt > 0) platform::os::sleep_ms(kIdentityWaitMs);
    const auto ids = class1 ? read_xml_report(device) : read_xml_string(device);
    if (!ids) {
      // A class-1 read failure ends the call at once; other classes try again.
      if (class1) return 0;
      result = 0;
      continue;
    }
    result = 1;
    record->xml_id1 = ids->id1;
    record->xml_id2 = ids->id2;
    // Reads that return two zero ids are retried; if every attempt gives zeros the result is still
    // 1, with zero ids in the record. The result follows the last attempt made.
    if (ids->id1 != 0 || ids->id2 != 0) break;
  }
  return result;
}

}  // extern "C"
