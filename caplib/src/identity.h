// A controller's identity: the firmware id of report 0xF2 and what follows
// from it (protocol class, firmware text, revision, chip id), and the XML ids.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "transport.h"

namespace caplib {

// Reads report 0xF2 into a buffer of buffer_length bytes; the id is the
// little-endian value of bytes 1-4.
std::optional<std::uint32_t> read_firmware_id(const Device& device, std::size_t buffer_length);

// 1 for top nibble 3 (maintenance framing); 2 for chip 8 with build 800-824 or
// 360-392 and chip 2 with build 360-395; 3 otherwise.
int protocol_class_of(std::uint32_t firmware_id);
// Opens the controller and reads its protocol class; 0 when that fails.
int ChkIsLegacy(int index);

// "S3.0.12(r387)" for 0x30120183.
std::string firmware_text_of(std::uint32_t firmware_id);
inline int revision_of(std::uint32_t firmware_id) { return static_cast<int>(firmware_id & 0xFFF); }
inline int chip_of(std::uint32_t firmware_id) { return static_cast<int>((firmware_id >> 12) & 0xF); }

// Revision and chip id read from the controller (0 when unreadable); both
// clear the record's firmware text.
int GetFwRev(int index);
int GetChipID(int index);

}  // namespace caplib
