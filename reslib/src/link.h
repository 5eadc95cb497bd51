// Frames to and from a panel: on USB inside feature report 5 of the vendor
// collection ([5, length, frame ...]), on RS-232 as plain bytes.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "panels.h"

namespace reslib {

bool send_frame(const Panel& panel, std::span<const std::uint8_t> frame);
std::vector<std::uint8_t> receive_frame(const Panel& panel, std::size_t max_bytes);

// Request frames of the library's own, answered SOH ... CR.
std::optional<std::string> ask_text(const Panel& panel, const char command[2]);
std::optional<std::uint16_t> read_word(const Panel& panel, bool eeprom, int address);
bool write_word(const Panel& panel, bool eeprom, int address, std::uint16_t value);
bool command(const Panel& panel, const char command[2]);

// Word addresses.
inline constexpr int kWordReportMode = 51;
inline constexpr int kWordRightClickCount = 53;
inline constexpr int kWordRs232Period = 54;
inline constexpr int kWordDisplay = 55;
inline constexpr int kWordAutoRight = 56;
inline constexpr int kWordSensorType = 61;
inline constexpr int kWordRotation = 67;
inline constexpr int kWordAutoSetHid = 68;
inline constexpr int kWordReportId = 69;
inline constexpr int kWordRightEdge = 70;
inline constexpr int kWordLeftEdge = 71;
inline constexpr int kWordDownEdge = 72;
inline constexpr int kWordUpEdge = 73;

// The words behind the 16-value parameter block, in block order; the first
// five are the pen sound data.
inline constexpr int kBlockWords[16] = {kWordReportMode, 86, 87, 88, 89, kWordRightClickCount, kWordDisplay,
                                        kWordAutoRight, 52, kWordRotation, kWordAutoSetHid, kWordReportId,
                                        kWordRightEdge, kWordLeftEdge, kWordDownEdge, kWordUpEdge};
inline constexpr int kSoundValues = 5;
inline constexpr int kBlockValues = 16;

}  // namespace reslib
