// Notifications to the suite's resident service through its window
// "velmoraservice": synchronous user messages without parameters.
#include <cstdint>

#include <platform/toplevel.h>

#include "caplib/caplib.h"

namespace {

constexpr const char* kServiceWindow = "velmoraservice";

// 1 when the window exists and took the message, else 0.
int notify_service(std::uint32_t offset) {
  const auto window = platform::toplevel::find_by_title(kServiceWindow);
  if (!window.valid()) return 0;
  return platform::toplevel::send(window, platform::toplevel::kUserMessage + offset) ? 1 : 0;
}

}  // namespace

extern "C" {

int SkipPCTServicePnp(void) { return notify_service(24); }
int EnterPCTServicePnp(void) { return notify_service(25); }
int ReenumPCTHidDevice(void) { return notify_service(42); }
int ServicePackStartChkDevChg(void) { return notify_service(46); }
int ServicePackStopChkDevChg(void) { return notify_service(47); }
int ReenumRawInputDevice(void) { return notify_service(48); }
int EnterPCTServiceRestart(void) { return notify_service(49); }

}  // extern "C"
