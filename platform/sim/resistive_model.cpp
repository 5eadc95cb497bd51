// The simulated resistive controller's words and frame protocol.
#include "resistive_model.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "json_number.h"

namespace sim::resistive {
namespace {

using nlohmann::json;

// Every request and every answer starts with SOH and ends with CR.
constexpr std::uint8_t kSoh = 0x01;
constexpr std::uint8_t kCr = 0x0D;

// Factory words: report mode 0, right click after 50 ticks, 10 ms serial period,
// display 0, right click on, sense level 200, report id 2 (mouse), no sound.
json factory_words(std::uint32_t sensor, bool auto_hid) {
  json words = json::array();
  for (int i = 0; i < kWordCount; ++i) words.push_back(0);
  words[53] = 50;
  words[kWordRs232Period] = 10;
  words[56] = 1;
  words[kWordSensorType] = sensor;
  words[62] = 200;
  words[kWordAutoSetHid] = auto_hid ? 1 : 0;
  words[69] = 2;
  return words;
}

// Only upper-case digits count, so 'a' gives -1 and the frame holding it is refused.
int hex_digit(std::uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads n upper-case hex digits at frame[at]; -1 when they are not there.
long read_hex(std::span<const std::uint8_t> frame, std::size_t at, std::size_t n) {
  if (frame.size() < at + n) return -1;
  long value = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const int d = hex_digit(frame[at + i]);
    if (d < 0) return -1;
    // Digits accumulate from the left: "3F" gives 3 * 16 + 15 = 63.
    value = value * 16 + d;
  }
  return value;
}

std::vector<std::uint8_t> text_answer(const std::string& text) {
  // The answer is the text plus two framing bytes, so "RT2.07" becomes 8 bytes: SOH, the six
  // characters, then CR.
  std::vector<std::uint8_t> out(text.size() + 2);
  out.front() = kSoh;
  std::copy(text.begin(), text.end(), out.begin() + 1);
  out.back() = kCr;
  return out;
}

std::vector<std::uint8_t> word_answer(long value) {
  char digits[8];
  // Formats the low 16 bits as four upper-case digits, so 200 gives "00C8"; the 8-byte buffer
  // holds the digits and the terminator.
  std::snprintf(digits, sizeof digits, "%04lX", value & 0xFFFF);
  return text_answer(digits);
}

const std::vector<std::uint8_t> kDone{kSoh, '0', kCr};
const std::vector<std::uint8_t> kRefused{kSoh, '1', kCr};

}  // namespace

// The sensor defaults to 0x51 and must lie in 0x51..0x56. Word overrides go into the one array
// that becomes both eeprom and ram. An address outside 0..99 throws, as does a key that stoi
// cannot parse.
json new_controller(const json& options, std::string_view bus) {
  const std::uint32_t sensor = json_number(options, "sensor", 0x51);
  if (sensor < 0x51 || sensor > 0x56) throw StoreError("sensor type " + std::to_string(sensor) + " is not 81..86");
  json words = factory_words(sensor, options.value("auto_hid", false));
  const json overrides = options.value("words", json::object());  // items() must not outlive it
  for (const auto& [address, value] : overrides.items()) {
    const int a = std::stoi(address);
    if (a < 0 || a >= kWordCount) throw StoreError("word address " + address + " is not 0..99");
    // Values are masked to 16 bits: 0x12345 is stored as 0x2345, and -1 as 0xFFFF.
    words[a] = value.get<int>() & 0xFFFF;
  }
  return {{"model", "resistive"},
          {"name", options.value("name", bus == "usb" ? "Velmora USB Touch" : "Velmora RS232 Touch")},
          {"firmware_text", options.value("firmware_text", "RT2.07")},
          {"sensor", sensor},
          {"filter", options.value("filter", false)},
          {"answers", options.value("answers", true)},
          {"eeprom", words},
          {"ram", words},
          {"reply", json::array()}};
}

bool is_controller(const json& state) { return state.is_object() && state.value("model", "") == "resistive"; }

void power_up(json& c) {
  // The working words revert to the EEPROM words, so an SR not followed by PP is lost, and any
  // unread reply is dropped.
  c["ram"] = c["eeprom"];
  c["reply"] = json::array();
}

std::vector<std::uint8_t> answer(json& c, std::span<const std::uint8_t> frame) {
  // With answers off, every frame gets an empty answer, malformed ones included.
  if (!c.value("answers", true)) return {};
  // The shortest frame is SOH, two command letters and CR.
  if (frame.size() < 4 || frame[0] != kSoh || frame.back() != kCr) return kRefused;
  const std::string command{static_cast<char>(frame[1]), static_cast<char>(frame[2])};
  // OI, NM, PP and PD are handled before any address is parsed, so extra bytes in these frames are
  // ignored.
  if (command == "OI") return text_answer(c["firmware_text"]);
  if (command == "NM") return text_answer(c["name"]);
  if (command == "PP") {
    c["eeprom"] = c["ram"];
    return kDone;
  }
  if (command == "PD") {
    // PD writes the configured sensor into word 61 of both copies, replacing any override of that
    // word.
    c["eeprom"][kWordSensorType] = c["sensor"];
    c["ram"][kWordSensorType] = c["sensor"];
    return kDone;
  }
  // Every other command needs a two-digit address at bytes 3 and 4. For example, SOH 'G' 'P' '3'
  // 'D' CR reads address 0x3D = 61, and being 6 bytes long it is answered as GP.
  const long address = read_hex(frame, 3, 2);
  if (address < 0 || address >= kWordCount) return kRefused;
  if (command == "GP" && frame.size() == 6) return word_answer(c["eeprom"][address]);
  if (command == "GR" && frame.size() == 6) return word_answer(c["ram"][address]);
  // SP and SR carry four more digits at bytes 5 to 8 and CR at byte 9, so the frame is exactly 10
  // bytes. A GP or GR of the wrong length also ends up at a refusal.
  const long value = read_hex(frame, 5, 4);
  if (value < 0 || frame.size() != 10) return kRefused;
  if (command == "SP") {
    c["eeprom"][address] = value;
    c["ram"][address] = value;
    return kDone;
  }
  if (command == "SR") {
    c["ram"][address] = value;
    return kDone;
  }
  return kRefused;
}

void queue_reply(json& c, const std::vector<std::uint8_t>& reply) { c["reply"] = reply; }

std::vector<std::uint8_t> take_reply(json& c) {
  // A missing reply reads as empty. The reply is cleared after it is taken, so a second read gets
  // nothing.
  std::vector<std::uint8_t> reply = c.value("reply", std::vector<std::uint8_t>{});
  c["reply"] = json::array();
  return reply;
}

// Report 5 out: [5, length, frame ...]; report 5 in: [5, length, answer ...].
bool set_feature(json& c, std::span<const std::uint8_t> report) {
  // report[1] is the frame length and must fit after the two header bytes: a 6-byte frame needs a
  // report of at least 8 bytes. Bytes past that length are ignored.
  if (report.size() < 2 || report[0] != kFrameReport || report[1] + 2u > report.size()) return false;
  // Each accepted report replaces any unread reply, even with an empty one when answers are off.
  queue_reply(c, answer(c, report.subspan(2, report[1])));
  return true;
}

bool get_feature(json& c, std::span<std::uint8_t> report) {
  if (report.size() < 2 || report[0] != kFrameReport) return false;
  std::vector<std::uint8_t> reply = take_reply(c);
  // A reply longer than the report is cut to fit, and the cut bytes are gone because take_reply
  // has already cleared it.
  if (reply.size() + 2 > report.size()) reply.resize(report.size() - 2);
  // Zero-fills everything after the report id, so bytes past the answer read as zero; the length
  // byte is then written over the first of them.
  std::fill(report.begin() + 1, report.end(), 0);
  report[1] = static_cast<std::uint8_t>(reply.size());
  std::copy(reply.begin(), reply.end(), report.begin() + 2);
  return true;
}

}  // namespace sim::resistive
