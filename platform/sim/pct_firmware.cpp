// Device side of the PCT vendor feature reports.
//
// Two firmware families exist. The maintenance family (firmware id with top
// nibble 3) frames vendor commands as 08 91 05 00 S a b c and accepts them, and
// the maintenance-only reads and writes, only while in mode 0x90; it starts in
// mode 1. The direct family takes 08 84 S 00 a b c at any time. Both answer a
// read request (report 6) through report 7 with the payload at byte 4
// (maintenance family) or byte 8 (direct family).
#include "pct_firmware.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace sim::pct {
namespace {

using nlohmann::json;

constexpr std::uint8_t kReadRequest = 0x06;
constexpr std::uint8_t kReadResponse = 0x07;
constexpr std::uint8_t kCommand = 0x08;
constexpr std::uint8_t kFirmwareIdReport = 0xF2;
constexpr std::uint8_t kXmlIdReport = 0xF4;
constexpr int kXmlIdString = 129;
constexpr int kMaintenanceMode = 0x90;
constexpr int kStartMode = 1;
constexpr std::size_t kResponseLength = 64;
constexpr std::uint16_t kXmlSignature = 0x154F;
constexpr std::size_t kFlashFrameLength = 34;  // 32 stored bytes and a 16-bit checksum
constexpr std::uint8_t kErasedByte = 0xFF;
constexpr std::uint8_t kPersistBit = 0x20;

// Byte i of a report; reports shorter than the layout read as zero-padded.
std::uint8_t at(std::span<const std::uint8_t> report, std::size_t i) { return i < report.size() ? report[i] : 0; }

// Profiles give numbers either as JSON numbers or as hex text ("0x30120183").
std::uint32_t number_option(const json& options, const char* key, std::uint32_t fallback) {
  auto it = options.find(key);
  if (it == options.end() || it->is_null()) return fallback;
  if (it->is_number()) return it->get<std::uint32_t>();
  if (it->is_string()) return static_cast<std::uint32_t>(std::stoul(it->get<std::string>(), nullptr, 0));
  return fallback;
}

bool maintenance_family(const json& fw) { return fw.value("maintenance_family", false); }
bool in_maintenance(const json& fw) { return fw.value("mode", kStartMode) == kMaintenanceMode; }

void put_le16(std::span<std::uint8_t> out, std::size_t i, std::uint32_t v) {
  if (i + 1 < out.size()) {
    out[i] = static_cast<std::uint8_t>(v);
    out[i + 1] = static_cast<std::uint8_t>(v >> 8);
  }
}

// Consumes one of the configured blank answers; true while some remain.
bool take_blank(json& fw, const char* key) {
  int left = fw.value(key, 0);
  if (left <= 0) return false;
  fw[key] = left - 1;
  return true;
}

// The 16 bytes of the POS configuration read: a non-zero layout marker, the raw
// POS mode, then the three configuration bytes last written.
std::array<std::uint8_t, 16> pos_config_block(json& fw) {
  std::array<std::uint8_t, 16> block{};
  if (take_blank(fw, "blank_pos_reads")) return block;
  block[0] = 0x01;
  block[1] = static_cast<std::uint8_t>(fw.value("pos_mode", 0));
  const json& cfg = fw["pos_config"];
  for (std::size_t i = 0; i < 3 && i < cfg.size(); ++i) block[2 + i] = cfg[i].get<std::uint8_t>();
  return block;
}

// The stored flash frame as it is read out: erased flash reads as 0xFF bytes.
// A controller told to answer with a bad checksum corrupts its low byte.
std::vector<std::uint8_t> flash_frame(const json& fw) {
  std::vector<std::uint8_t> frame(kFlashFrameLength, kErasedByte);
  const json& flash = fw["flash"];
  if (flash.is_array())
    for (std::size_t i = 0; i < kFlashFrameLength && i < flash.size(); ++i) frame[i] = flash[i].get<std::uint8_t>();
  if (fw.value("bad_checksum", false)) frame[kFlashFrameLength - 2] ^= 0x5A;
  return frame;
}

// Prepares the report-7 answer to a read request; false for an unknown or
// (in the maintenance family outside mode 0x90) refused request.
bool read_request(json& fw, std::span<const std::uint8_t> report) {
  const std::uint8_t what = at(report, 1), len = at(report, 2);
  std::vector<std::uint8_t> response(kResponseLength, 0);
  response[0] = kReadResponse;
  for (std::size_t i = 1; i < 4; ++i) response[i] = at(report, i);
  const std::size_t payload = maintenance_family(fw) ? 4 : 8;

  if (what == 0x73 && len == 0x0C && maintenance_family(fw)) {
    response[4] = static_cast<std::uint8_t>(fw.value("mode", kStartMode));
  } else if (what == 0xA2 && len == 0x10) {
    auto block = pos_config_block(fw);
    std::copy(block.begin(), block.end(), response.begin() + static_cast<std::ptrdiff_t>(payload));
  } else if (what == 0xA1 && len == kFlashFrameLength && (!maintenance_family(fw) || in_maintenance(fw))) {
    const auto frame = flash_frame(fw);
    std::copy(frame.begin(), frame.end(), response.begin() + static_cast<std::ptrdiff_t>(payload));
  } else {
    return false;
  }
  fw["response"] = response;
  return true;
}

// Vendor sub-command S with arguments a b c.
bool sub_command(json& fw, std::uint8_t s, std::uint8_t a, std::uint8_t b, std::uint8_t c) {
  switch (s) {
    case 0xC0:  // POS configuration; bit 5 of the middle byte asks the firmware to keep it
      fw["pos_config"] = json::array({a, b, c});
      fw["pos_persist"] = (b & kPersistBit) != 0;
      return true;
    case 0xC9:  // POS mode, written as mode + 0x1F of the library's 1-based value
      if (a < 0x20 || a > 0x23) return false;
      fw["pos_mode"] = a - 0x20;
      return true;
    case 0xC3: fw["cmd_switch"] = a; return true;
    case 0xC2: fw["two_finger_delay"] = a; return true;
    case 0xC5: fw["flip"] = a; return true;
    default: return false;
  }
}

// 08 A8 22 stores the 34-byte frame found at frame_offset as it is; 08 A8 40
// erases the flash.
bool flash_command(json& fw, std::span<const std::uint8_t> r, std::size_t frame_offset) {
  if (at(r, 2) == 0x40) {
    fw["flash"] = nullptr;
    return true;
  }
  if (at(r, 2) != kFlashFrameLength) return false;
  json frame = json::array();
  for (std::size_t i = 0; i < kFlashFrameLength; ++i) frame.push_back(at(r, frame_offset + i));
  fw["flash"] = frame;
  return true;
}

void reset(json& fw) {
  fw["resets"] = fw.value("resets", 0) + 1;
  fw["mode"] = kStartMode;
  fw["response"] = json::array();
}

bool maintenance_command(json& fw, std::span<const std::uint8_t> r) {
  const std::uint8_t op = at(r, 1), n = at(r, 2);
  if (op == 0x91 && n == 0x02 && at(r, 4) == 0x82) {
    const std::uint8_t mode = at(r, 5);
    if (mode == kMaintenanceMode && fw.value("refuse_mode_switch", false)) return true;
    fw["mode"] = mode;
    return true;
  }
  if (op == 0x91 && n == 0x05) return in_maintenance(fw) && sub_command(fw, at(r, 4), at(r, 5), at(r, 6), at(r, 7));
  if (op == 0xA8) return in_maintenance(fw) && flash_command(fw, r, 4);
  if (op == 0x85 && n == 0x01 && at(r, 4) == 0x02) {
    reset(fw);
    return true;
  }
  return false;
}

bool direct_command(json& fw, std::span<const std::uint8_t> r) {
  if (at(r, 1) == 0xA8) return flash_command(fw, r, 8);
  if (at(r, 1) != 0x84) return false;
  if (at(r, 2) == 0x09) {
    reset(fw);
    return true;
  }
  return sub_command(fw, at(r, 2), at(r, 4), at(r, 5), at(r, 6));
}

std::string hex(std::uint32_t v, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%0*X", width, v);
  return buf;
}

// "21 17 A6" from a JSON array of bytes.
std::string hex_pairs(const json& bytes) {
  std::string out;
  char pair[4];
  for (const auto& byte : bytes) {
    std::snprintf(pair, sizeof pair, "%02X", byte.get<unsigned>());
    out += out.empty() ? pair : std::string(" ") + pair;
  }
  return out;
}

}  // namespace

json new_firmware(const json& options) {
  const std::uint32_t id = number_option(options, "firmware_id", 0x30120183);
  json fw;
  fw["firmware_id"] = id;
  fw["maintenance_family"] = options.contains("maintenance_family") ? options["maintenance_family"].get<bool>()
                                                                    : (id >> 28) == 3;
  fw["mode"] = kStartMode;
  fw["pos_mode"] = number_option(options, "pos_mode", 0);
  fw["pos_config"] = json::array({0x21, 0x00, 0x00});
  fw["pos_persist"] = false;
  fw["xml_id1"] = number_option(options, "xml_id1", 0);
  fw["xml_id2"] = number_option(options, "xml_id2", 0);
  fw["xml_signature"] = number_option(options, "xml_signature", kXmlSignature);
  fw["blank_pos_reads"] = number_option(options, "blank_pos_reads", 0);
  fw["blank_xml_reads"] = number_option(options, "blank_xml_reads", 0);
  fw["cmd_switch"] = nullptr;
  fw["two_finger_delay"] = nullptr;
  fw["flip"] = nullptr;
  fw["resets"] = 0;
  fw["response"] = json::array();
  fw["flash"] = options.contains("flash") ? options["flash"] : json(nullptr);
  return fw;
}

bool set_feature(json& firmware, std::span<const std::uint8_t> report) {
  if (report.empty()) return false;
  if (report[0] == kReadRequest) return read_request(firmware, report);
  if (report[0] == kCommand)
    return maintenance_family(firmware) ? maintenance_command(firmware, report) : direct_command(firmware, report);
  return false;
}

bool get_feature(json& firmware, std::span<std::uint8_t> report) {
  if (report.empty()) return false;
  const std::uint8_t id = report[0];
  std::fill(report.begin() + 1, report.end(), 0);
  if (id == kFirmwareIdReport) {
    const std::uint32_t fwid = firmware.value("firmware_id", 0u);
    put_le16(report, 1, fwid);
    put_le16(report, 3, fwid >> 16);
    return report.size() >= 5;
  }
  if (id == kXmlIdReport && maintenance_family(firmware)) {
    put_le16(report, 2, firmware.value("xml_signature", 0u));
    if (!take_blank(firmware, "blank_xml_reads")) {
      put_le16(report, 14, firmware.value("xml_id1", 0u));
      put_le16(report, 16, firmware.value("xml_id2", 0u));
    }
    return true;
  }
  if (id == kReadResponse) {
    const json& response = firmware["response"];
    if (response.empty()) return false;
    for (std::size_t i = 0; i < report.size() && i < response.size(); ++i) report[i] = response[i].get<std::uint8_t>();
    return true;
  }
  return false;
}

std::optional<std::u16string> indexed_string(const json& firmware, int index) {
  if (index != kXmlIdString || maintenance_family(firmware)) return std::nullopt;
  // The product string: two tag units, then XML id 1 and XML id 2.
  return std::u16string{u'X', u'M', static_cast<char16_t>(firmware.value("xml_id1", 0u)),
                        static_cast<char16_t>(firmware.value("xml_id2", 0u))};
}

std::string describe(const json& firmware) {
  static const char* const kPosNames[] = {"digi", "mouse", "hybrid-d", "hybrid-m"};
  const int pos = firmware.value("pos_mode", 0);
  std::string out = "firmware id " + hex(firmware.value("firmware_id", 0u), 8) +
                    (maintenance_family(firmware) ? " (maintenance framing)" : " (direct framing)") + "\n";
  out += "mode " + hex(firmware.value("mode", kStartMode), 2) + ", POS mode " + std::to_string(pos) + " (" +
         (pos >= 0 && pos < 4 ? kPosNames[pos] : "unknown") + ")\n";
  out += "XML ids " + hex(firmware.value("xml_id1", 0u), 4) + " " + hex(firmware.value("xml_id2", 0u), 4) + "\n";
  out += "POS config " + hex_pairs(firmware["pos_config"]) + (firmware.value("pos_persist", false) ? " (persist)\n" : "\n");
  const json& flash = firmware["flash"];
  out += "flash " + (flash.is_array() ? hex_pairs(flash) : std::string("empty")) + "\n";
  out += "resets " + std::to_string(firmware.value("resets", 0)) + "\n";
  return out;
}

}  // namespace sim::pct
