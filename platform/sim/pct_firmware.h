// The firmware of a simulated PCT controller: the device side of every feature
// report exchange. Written from the report layouts alone; it knows nothing of
// caplib. Its state is the "firmware" object of the controller's record in the
// machine store; the machine applies transport faults before calling in.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

namespace sim::pct {

// Firmware state for a newly plugged controller, from the options of a profile
// entry or of `velmora-sim plug pct` (firmware id, XML ids, POS mode, flash ...).
nlohmann::json new_firmware(const nlohmann::json& options);

// A set-feature call on any collection of the controller; false when the
// firmware rejects the report.
bool set_feature(nlohmann::json& firmware, std::span<const std::uint8_t> report);
// A get-feature call; report[0] holds the report id. False when the firmware
// has no such report to give.
bool get_feature(nlohmann::json& firmware, std::span<std::uint8_t> report);
// An indexed string read; nullopt when the firmware has no such string.
std::optional<std::u16string> indexed_string(const nlohmann::json& firmware, int index);

// What `velmora-sim status` shows of the firmware (one line each).
std::string describe(const nlohmann::json& firmware);

}  // namespace sim::pct
