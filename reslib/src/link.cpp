/*
 * Builds the controller's request frames, carries them over USB or RS-232 and parses the answers.
 * A request is SOH, a two-letter command, argument text and CR; on USB it travels in feature
 * report 5 behind a length byte, and on a serial port as raw bytes. ask_text, read_word,
 * write_word and command all go through answer_text, which sends and then reads. On serial the
 * send must therefore come before the receive, because the receive closes the shared exchange
 * port. Addresses and values travel as upper-case hex of two and four digits.
 */
#include "link.h"

#include <algorithm>
#include <cstdio>

#include "platform/hid.h"
#include "platform/serial.h"

namespace reslib {
namespace {

constexpr std::uint8_t kSoh = 0x01;
constexpr std::uint8_t kCr = 0x0D;
constexpr std::uint8_t kFrameReport = 0x05;
constexpr std::size_t kReportLength = 64;
// An answer longer than this loses its CR and so reads as no answer.
constexpr std::size_t kLongestAnswer = 32;

std::vector<std::uint8_t> frame_of(const char command[2], const std::string& arguments) {
  std::vector<std::uint8_t> frame;
  frame.reserve(arguments.size() + 4);
  frame.push_back(kSoh);
  frame.push_back(static_cast<std::uint8_t>(command[0]));
  frame.push_back(static_cast<std::uint8_t>(command[1]));
  frame.insert(frame.end(), arguments.begin(), arguments.end());
  // E.g. GR with argument "37" (word 55) gives 01 'G' 'R' '3' '7' 0D.
  frame.push_back(kCr);
  return frame;
}

// The text between SOH and the first CR of an answer.
std::optional<std::string> answer_text(const Panel& panel, const std::vector<std::uint8_t>& frame) {
  if (!send_frame(panel, frame)) return std::nullopt;
  const auto answer = receive_frame(panel, kLongestAnswer);
  if (answer.empty() || answer[0] != kSoh) return std::nullopt;
  for (std::size_t i = 1; i < answer.size(); ++i)
    if (answer[i] == kCr) return std::string(answer.begin() + 1, answer.begin() + static_cast<long>(i));
  return std::nullopt;
}

// The serial port of the exchange under way: opened when its frame is sent,
// kept open until the answer has been read, so that no byte arriving in
// between is lost, and closed then, so that no port is held between
// exchanges (other programs may use it). A frame to another port ends the
// exchange before it.
platform::serial::Port& exchange_port() {
  static platform::serial::Port port;
  return port;
}

platform::serial::Port& port_for(const Panel& panel) {
  platform::serial::Port& port = exchange_port();
  // The held port is reused only for the same port name; otherwise it is emptied before the new
  // port is opened.
  if (!port || port.name() != panel.path) {
    port = platform::serial::Port();
    port = platform::serial::open(panel.path);
  }
  return port;
}

std::vector<std::uint8_t> answer_on_port(const Panel& panel, std::size_t max_bytes) {
  auto bytes = platform::serial::read(port_for(panel), max_bytes);
  // Emptied whether or not the read returned bytes, which ends the exchange.
  exchange_port() = platform::serial::Port();
  return bytes;
}

std::string hex(unsigned value, int digits) {
  char text[8];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

}  // namespace

bool send_frame(const Panel& panel, std::span<const std::uint8_t> frame) {
  if (panel.bus == Bus::Serial) return platform::serial::write(port_for(panel), frame);
  // The two header bytes leave room for frames of at most 62 bytes.
  if (frame.size() + 2 > kReportLength) return false;
  std::vector<std::uint8_t> report{kFrameReport, static_cast<std::uint8_t>(frame.size())};
  report.insert(report.end(), frame.begin(), frame.end());
  return platform::hid::set_feature(platform::hid::open(panel.path, platform::hid::Access::ReadWrite), report);
}

std::vector<std::uint8_t> receive_frame(const Panel& panel, std::size_t max_bytes) {
  if (panel.bus == Bus::Serial) return answer_on_port(panel, max_bytes);
  std::vector<std::uint8_t> report(kReportLength, 0);
  report[0] = kFrameReport;
  if (!platform::hid::get_feature(platform::hid::open(panel.path, platform::hid::Access::ReadWrite), report))
    return {};
  // Takes the smallest of the reported length, the 62 data bytes and max_bytes: a reported length
  // of 8 with max 10 yields 8.
  const std::size_t length = std::min<std::size_t>({report[1], kReportLength - 2, max_bytes});
  return {report.begin() + 2, report.begin() + 2 + static_cast<long>(length)};
}

std::optional<std::string> ask_text(const Panel& panel, const char command[2]) {
  return answer_text(panel, frame_of(command, ""));
}

std::optional<std::uint16_t> read_word(const Panel& panel, bool eeprom, int address) {
  const auto text = answer_text(panel, frame_of(eeprom ? "GP" : "GR", hex(address, 2)));
  // Exactly four upper-case hex digits are accepted: "00FF" reads 255, while lowercase digits or
  // other lengths give nullopt.
  if (!text || text->size() != 4) return std::nullopt;
  unsigned value = 0;
  for (char c : *text) {
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return std::nullopt;
    value = value * 16 + digit;
  }
  return static_cast<std::uint16_t>(value);
}

bool write_word(const Panel& panel, bool eeprom, int address, std::uint16_t value) {
  // Writing 1 to word 55 sends SR370001 (SP when the flag is set); only an answer of "0" counts as
  // success.
  return answer_text(panel, frame_of(eeprom ? "SP" : "SR", hex(address, 2) + hex(value, 4))) == "0";
}

bool command(const Panel& panel, const char name[2]) { return answer_text(panel, frame_of(name, "")) == "0"; }

}  // namespace reslib
