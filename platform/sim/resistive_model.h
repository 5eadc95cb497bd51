// The simulated resistive controller: 100 EEPROM words, a working copy of them
// that the controller runs on, and the ASCII frame protocol (SOH ... CR) that
// carries every request, on USB inside feature report 5 of the vendor
// collection and on RS-232 as plain bytes. Written from the frame layouts alone.
//
// Frames (hex digits upper case; answers are SOH ... CR):
//   OI            firmware text              -> SOH text CR
//   NM            controller name            -> SOH name CR
//   GP aa         EEPROM word aa             -> SOH hhhh CR
//   SP aa hhhh    EEPROM (and working) word  -> SOH '0' CR
//   GR aa         working word aa            -> SOH hhhh CR
//   SR aa hhhh    working word               -> SOH '0' CR
//   PP            working words to EEPROM    -> SOH '0' CR
//   PD            auto sense the sensor      -> SOH '0' CR
// Anything else, or an address beyond 99, answers SOH '1' CR.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sim::resistive {

inline constexpr int kWordCount = 100;
inline constexpr std::uint8_t kFrameReport = 0x05;  // feature report carrying frames on USB

// Word addresses the controller itself acts on.
inline constexpr int kWordRs232Period = 54;  // report period on RS-232, ms
inline constexpr int kWordSensorType = 61;
inline constexpr int kWordAutoSetHid = 68;

// Controller state for a newly plugged panel from the options of a profile
// entry: name, firmware_text, sensor (0x51..0x56), auto_hid, filter, answers,
// words (object "address": value, applied to both copies).
nlohmann::json new_controller(const nlohmann::json& options, std::string_view bus);
bool is_controller(const nlohmann::json& state);
// Power comes back (the panel plugged in again): the controller runs on its
// EEPROM words, and whatever it was told but not stored is gone.
void power_up(nlohmann::json& controller);

// One frame in; the answer, empty when the controller stays silent.
std::vector<std::uint8_t> answer(nlohmann::json& controller, std::span<const std::uint8_t> frame);

// The answer waiting to be read, taken by the read.
void queue_reply(nlohmann::json& controller, const std::vector<std::uint8_t>& reply);
std::vector<std::uint8_t> take_reply(nlohmann::json& controller);

// Feature reports of the vendor collection of a USB panel.
bool set_feature(nlohmann::json& controller, std::span<const std::uint8_t> report);
bool get_feature(nlohmann::json& controller, std::span<std::uint8_t> report);

// The resident service received a message; rescans and sound updates signal
// the event "VelmoraScanDevice".
inline constexpr std::uint32_t kServiceRescanMessage = 0x400 + 50;
inline constexpr std::uint32_t kServiceSoundMessage = 0x400 + 51;
void service_received(std::string_view window_title, std::uint32_t message);

}  // namespace sim::resistive
