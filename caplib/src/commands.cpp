/*
 * Sends POS-mode and single vendor commands to controllers chosen by their index in the controller
 * table, and exports them as C entry points. A mode is read through ReadPOSConfig's retried
 * request and written with sub-command 0xC9. SetPOSMode writes only when the mode it reads is
 * known and differs from the one requested. The bulk setters walk the whole table with 200 ms
 * pauses, then reset each controller whose write reported 1. Exports that only send a command open
 * the controller, send it, wait and always return 1.
 */
#include "commands.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include <platform/os.h>

#include "caplib/caplib.h"
#include "controller_table.h"
#include "identity.h"
#include "os_code.h"

namespace caplib {
namespace {

constexpr std::uint8_t kCommandId = 0x08;
constexpr int kPosConfigAttempts = 7;
constexpr std::uint32_t kCommandWaitMs = 200;
constexpr std::uint32_t kExportWaitMs = 100;
constexpr std::uint32_t kModeWaitMs = 200;
constexpr int kHybridD = 3, kHybridM = 4, kMouse = 2;

// The 200 ms pause follows only a successful send; a failed send returns at once without waiting.
bool command_then_wait(const Device& device, int protocol_class, std::uint8_t sub_command, std::uint8_t a) {
  if (!vendor_command(device, protocol_class, sub_command, a)) return false;
  platform::os::sleep_ms(kCommandWaitMs);
  return true;
}

// Gives 0 for an index outside the table, and that 0 is then passed on as the protocol class.
int class_of(int index) {
  const ControllerRecord* record = controller(index);
  return record ? record->protocol_class : 0;
}

// Opens the controller, runs the command, closes, waits 100 ms: the shape of
// the always-successful command exports.
int one_shot(int index, const std::function<void(const Device&, int)>& command) {
  if (Device device = GetHidDeviceHandle(index)) command(device, class_of(index));
  platform::os::sleep_ms(kExportWaitMs);
  return 1;
}

// Sets every controller to the mode chosen for it, then resets those that
// changed; 1 when any changed. chooser returns 0 to skip a controller.
int set_mode_everywhere(const std::function<int(int)>& chooser) {
  // Resets are held back until every controller has been offered its mode; only controllers whose
  // write returned 1 are reset.
  std::vector<int> changed;
  for (int i = 0; i < table().count; ++i) {
    // Pauses before each controller, skipped ones included, so n controllers cost at least n × 200
    // ms.
    platform::os::sleep_ms(kModeWaitMs);
    const int mode = chooser(i);
    if (mode == 0) continue;
    if (SetPOSMode(i, mode) == 1) changed.push_back(i);
    platform::os::sleep_ms(kModeWaitMs);
  }
  for (int i : changed) {
    SendResetDevice(i);
    platform::os::sleep_ms(kModeWaitMs);
  }
  return changed.empty() ? 0 : 1;
}

// The hybrid mode suited to a controller as read from it; 0 when its revision
// cannot be read.
int hybrid_mode_of(int index) {
  const int chip = GetChipID(index);
  const int revision = GetFwRev(index);
  return revision == 0 ? 0 : hybrid_mode_for(chip, revision);
}

}  // namespace

bool ReadPOSConfig(const Device& device, std::span<std::uint8_t, 16> buffer, int protocol_class) {
  std::array<std::uint8_t, kReportLength> response{};
  // The 16 configuration bytes start at an offset that depends on the protocol class.
  const std::size_t offset = payload_offset(protocol_class);
  // An all-zero answer counts as not ready and is requested again. A transport failure ends the
  // loop at once with false.
  for (int attempt = 0; attempt < kPosConfigAttempts; ++attempt) {
    if (!read_request(device, kReportLength, {0x06, 0xA2, 0x10}, response)) return false;
    const auto data = std::span(response).subspan(offset, buffer.size());
    if (std::any_of(data.begin(), data.end(), [](std::uint8_t b) { return b != 0; })) {
      std::copy(data.begin(), data.end(), buffer.begin());
      return true;
    }
  }
  return false;
}

int GetPOSMode(const Device& device, int protocol_class) {
  std::array<std::uint8_t, 16> config{};
  if (!ReadPOSConfig(device, config, protocol_class)) return 0;
  // Raw mode bytes 0-3 map to library modes 1-4: raw 2 gives 3, and raw 7 gives 0.
  return config[1] <= 3 ? config[1] + 1 : 0;
}

bool WritePOSMode(const Device& device, int protocol_class, int mode) {
  // Mode 1 is sent as 0x20 and mode 4 as 0x23.
  return vendor_command(device, protocol_class, 0xC9, static_cast<std::uint8_t>(mode + 0x1F));
}

int SetPOSMode(int index, int mode) {
  Device device = GetHidDeviceHandle(index);
  if (!device) return 0;
  const int current = GetPOSMode(device, class_of(index));
  // Returns 0 both when the mode is unreadable and when it is already set; nothing is written in
  // either case.
  if (current == 0 || current == mode) return 0;
  return WritePOSMode(device, class_of(index), mode) ? 1 : 0;
}

bool WriteCmdSwitch(const Device& device, int protocol_class, std::uint8_t value) {
  return command_then_wait(device, protocol_class, 0xC3, value);
}

bool Write2FingerDelay(const Device& device, int protocol_class) {
  return command_then_wait(device, protocol_class, 0xC2, 0x0C);
}

bool WriteFlip(const Device& device, int protocol_class, std::uint8_t value) {
  return command_then_wait(device, protocol_class, 0xC5, value);
}

// A class-1 reset puts the controller back in mode 1, so it waits for the
// controller's turn rather than land inside another program's bracket.
bool ResetDevice(const Device& device, int protocol_class) {
  // Classes other than 1 send the plain reset directly, without taking a turn.
  if (protocol_class != 1) return send_command(device, {kCommandId, 0x84, 0x09, 0x00});
  // When the turn is not held, nothing is sent and the result is false.
  const Turn turn = Turn::controller(device.unique_id());
  return turn.held() && send_command(device, {kCommandId, 0x85, 0x01, 0x00, 0x02});
}

bool SendResetDevice(int index) {
  Device device = GetHidDeviceHandle(index);
  return device && ResetDevice(device, class_of(index));
}

int hybrid_mode_for(int chip, int revision) {
  // For example, chip 2 at revision 500 gives 3, and chip 8 at revision 800 gives 4.
  if (chip == 2 && revision >= 408) return kHybridD;
  if (chip == 8 && revision >= 392 && revision <= 799) return kHybridD;
  return kHybridM;
}

}  // namespace caplib

using namespace caplib;

extern "C" {

int GetCurrPOSMode(int index) {
  Device device = GetHidDeviceHandle(index);
  if (!device) return 0;
  const int mode = GetPOSMode(device, class_of(index));
  // Stores the mode just read in the record, even when it is 0.
  controller(index)->pos_mode = static_cast<std::uint8_t>(mode);
  return mode;
}

// Modes outside 1-4 have no command byte; nothing is sent for them.
int SetCurrPOSMode(int index, int mode) { return mode >= 1 && mode <= 4 ? SetPOSMode(index, mode) : 0; }

// After the write, the 200 ms pause happens whether or not the write succeeded; the reset and its
// pause follow only a write that returned 1.
int SetHybrid2(int index) {
  if (controller(index) == nullptr) return 0;
  const int mode = hybrid_mode_of(index);
  if (mode == 0) return 0;
  const int written = SetPOSMode(index, mode);
  platform::os::sleep_ms(kModeWaitMs);
  if (written != 1) return 0;
  SendResetDevice(index);
  platform::os::sleep_ms(kModeWaitMs);
  return 1;
}

int AutoSetHybrid2(void) {
  // Class-1 controllers get hybrid-m without their chip or revision being read. Other controllers
  // get hybrid_mode_of's choice and are skipped when their revision reads 0.
  return set_mode_everywhere([](int i) { return class_of(i) == 1 ? kHybridM : hybrid_mode_of(i); });
}

int AutoSetMouseMode(void) {
  // On OS codes above 2005 nothing is changed and the call reports 1.
  if (os_code() > 2005) return 1;
  return set_mode_everywhere([](int) { return kMouse; });
}

int SendCmdSwitch(int index, int value) {
  return one_shot(index, [value](const Device& device, int cls) {
    WriteCmdSwitch(device, cls, static_cast<std::uint8_t>(value));
    // A value of 0 is followed by the two-finger delay command on the same open device.
    if (value == 0) Write2FingerDelay(device, cls);
  });
}

int SendFlip(int index, int value) {
  return one_shot(index, [value](const Device& device, int cls) {
    WriteFlip(device, cls, static_cast<std::uint8_t>(value));
  });
}

int Send2FingerDelay(int index) {
  return one_shot(index, [](const Device& device, int cls) { Write2FingerDelay(device, cls); });
}

int ResetCurrDevice(int index) {
  // The reset's own result is ignored.
  SendResetDevice(index);
  return 1;
}

}  // extern "C"
