// ASCII command exchanges with a resistive controller: four attempts each,
// the receive buffer cleared before every receive.
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "ResAccess.h"
#include "ResGuard.h"
#include "platform/os.h"

namespace {

// The answer buffer is a single fixed array; commands with a short reply put SOH first and a CR
// within its first ten bytes, and frame() wraps every command in these same two bytes.
constexpr std::uint8_t kSoh = 0x01;
constexpr std::uint8_t kCr = 0x0D;
// Each exchange sends the frame up to four times; every failure result (0 for the version, -1 for
// a read, 0 for a write or a sense) comes only after all four attempts fail.
constexpr int kAttempts = 4;
constexpr int kAnswerLength = 10;
// Only AutoSense waits between sending and receiving, 300 ms on each attempt; the other exchanges
// receive at once.
constexpr std::uint32_t kSenseMs = 300;

using Answer = unsigned char[kAnswerLength];

// Sends the frame and receives until an answer passes the test; false after four failures.
template <class Test>
bool exchange(RESHANDLE h, const std::string& frame, std::uint32_t wait_ms, Answer answer, Test passes) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    SendData(h, reinterpret_cast<const unsigned char*>(frame.data()), static_cast<int>(frame.size()));
    if (wait_ms) platform::os::sleep_ms(wait_ms);
    // Clearing before each receive keeps bytes from an earlier attempt from passing the test when
    // a later reply is short or empty.
    std::memset(answer, 0, kAnswerLength);
    ReceiveData(h, answer, kAnswerLength);
    if (passes()) return true;
  }
  return false;
}

std::string frame(const char* command, const std::string& arguments = {}) {
  // For example, frame("GP", "0A") gives the five bytes SOH 'G' 'P' '0' 'A' CR.
  return std::string(1, static_cast<char>(kSoh)) + command + arguments + static_cast<char>(kCr);
}

std::string hex(unsigned value, int digits) {
  char text[8];
  // The value is cut to 16 bits and written in upper-case hex with digits as the minimum width:
  // hex(10, 2) is "0A" and hex(0x1234, 4) is "1234".
  std::snprintf(text, sizeof text, "%0*X", digits, value & 0xFFFF);
  return text;
}

// Position of the first CR in the answer, or kAnswerLength when there is none.
int first_cr(const Answer answer) {
  for (int p = 0; p < kAnswerLength; ++p)
    if (answer[p] == kCr) return p;
  return kAnswerLength;
}

}  // namespace

int GetResFirmwareVersion(int i, char* out) {
  return guarded_call(i, 1, [out](RESHANDLE h) {
    Answer answer;
    int cr = 0;
    const bool ok = exchange(h, frame("OI"), 0, answer, [&] {
      cr = first_cr(answer);
      // The accepted reply has its first CR at position 4 to 9, so at least three version
      // characters lie between SOH and CR.
      return answer[0] == kSoh && cr > 3 && cr < kAnswerLength;
    });
    if (!ok) {
      out[0] = 0;
      return 0;
    }
    // The bytes between SOH and CR are copied; since cr is at most 9, out receives at most 8
    // characters plus the terminator.
    std::memcpy(out, answer + 1, cr - 1);
    out[cr - 1] = 0;
    return 1;
  });
}

int GetResFirmwareVersionW(int i, wchar_t* out) {
  out[0] = 0;
  char text[kAnswerLength] = {};
  const int result = GetResFirmwareVersion(i, text);
  if (result) AnsiToWide(text, out);
  return result;
}

std::optional<int> ReadPanelWord(int i, int address) {
  return guarded_call(i, std::optional<int>{}, [address](RESHANDLE h) -> std::optional<int> {
    Answer answer;
    // The accepted reply is SOH, four hex digits, CR; the digits "00FF", for example, give 255.
    if (!exchange(h, frame("GP", hex(address, 2)), 0, answer, [&] { return answer[0] == kSoh && answer[5] == kCr; }))
      return -1;
    const char digits[5] = {static_cast<char>(answer[1]), static_cast<char>(answer[2]), static_cast<char>(answer[3]),
                            static_cast<char>(answer[4]), 0};
    return static_cast<int>(HexTextToNumber(digits));
  });
}

std::optional<int> WritePanelWord(int i, int address, int value) {
  return guarded_call(i, std::optional<int>{}, [&](RESHANDLE h) -> std::optional<int> {
    Answer answer;
    // A write counts as acknowledged only by the three bytes SOH '0' CR.
    return exchange(h, frame("SP", hex(address, 2) + hex(value, 4)), 0, answer,
                    [&] { return answer[0] == kSoh && answer[1] == '0' && answer[2] == kCr; })
               ? 1
               : 0;
  });
}

// An index that names no panel, or a panel that does not open, answers 1.
int ReadEepromWord(int i, int address) { return ReadPanelWord(i, address).value_or(1); }
int WriteEepromWord(int i, int address, int value) { return WritePanelWord(i, address, value).value_or(1); }

int AutoSense(int i) {
  return guarded_call(i, 1, [](RESHANDLE h) {
    Answer answer;
    // The reply byte between SOH and CR is not checked.
    return exchange(h, frame("PD"), kSenseMs, answer, [&] { return answer[0] == kSoh && answer[2] == kCr; }) ? 1 : 0;
  });
}
