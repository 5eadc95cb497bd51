// Resistive panels for the page tests: profile entries and the ASCII frames a
// panel received, read back from the machine's event log.
#pragma once
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/events.h"

namespace resistive_panel {

// EEPROM word addresses the pages' values come from, as profile keys.
inline constexpr const char* kReportModeWord = "51";
inline constexpr const char* kRightCountWord = "53";
inline constexpr const char* kDisplayWord = "55";
inline constexpr const char* kAutoRightWord = "56";
inline constexpr const char* kRotationWord = "67";
inline constexpr const char* kReportIdWord = "69";

// A resistive panel on USB, or on RS-232 at COM1; `controller` holds its options.
inline nlohmann::json Entry(const std::string& bus, nlohmann::json controller = nlohmann::json::object()) {
  nlohmann::json entry = {{"kind", "resistive"}, {"bus", bus}, {"controller", std::move(controller)}};
  if (bus == "rs232") entry["port"] = "COM1";
  return entry;
}

// The frames among these events that USB panel `device` (feature report 5:
// id, length, frame) or the serial port `port` received, without SOH and CR:
// "OI", "SR3D0003", ...
inline std::vector<std::string> FramesSent(const std::vector<sim::Event>& events, const std::string& target) {
  std::vector<std::string> frames;
  for (const auto& e : events) {
    if (e.target != target || (e.kind != "set_feature" && e.kind != "serial_write")) continue;
    std::vector<std::uint8_t> bytes;
    if (!sim::parse_hex(e.payload, bytes)) continue;
    std::size_t first = 0, end = bytes.size();
    if (e.kind == "set_feature") {
      if (bytes.size() < 2 || bytes[0] != 0x05) continue;
      first = 2;
      end = std::min(bytes.size(), first + bytes[1]);
    }
    if (end - first < 2 || bytes[first] != 0x01 || bytes[end - 1] != 0x0D) continue;
    frames.emplace_back(bytes.begin() + static_cast<long>(first) + 1, bytes.begin() + static_cast<long>(end) - 1);
  }
  return frames;
}

// The frames among these that a touch-information transfer sends and the
// program's own loading of a panel never does: the report-mode switch (SR33)
// and the reads and writes of words outside the parameter block.
inline std::vector<std::string> TransferFramesSent(const std::vector<sim::Event>& events, const std::string& target) {
  static const std::set<int> kParameterBlockWords = {51, 52, 53, 55, 56, 67, 68, 69, 70, 71, 72, 73, 86, 87, 88, 89};
  std::vector<std::string> frames;
  for (const auto& f : FramesSent(events, target)) {
    const bool word = (f.rfind("GP", 0) == 0 || f.rfind("SP", 0) == 0) && f.size() >= 4;
    if (f.rfind("SR33", 0) == 0 || (word && !kParameterBlockWords.count(std::stoi(f.substr(2, 2), nullptr, 16))))
      frames.push_back(f);
  }
  return frames;
}

}  // namespace resistive_panel
