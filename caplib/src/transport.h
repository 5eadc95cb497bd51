// Feature-report transport to a controller: finding its command collection,
// the two report framings and the maintenance-mode switch of class-1
// controllers. Every operation opens a handle, exchanges its reports and lets
// the handle close before it returns.
//
// Report ids: 6 read request, 7 read response, 8 command. Class 1
// (maintenance framing) sends 64-byte requests and finds the response payload
// at byte 4; classes 0, 2 and 3 (direct framing) send 8-byte requests and find
// it at byte 8. Commands, and the POS configuration request, are 64 bytes in
// both framings.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <platform/hid.h>

#include "turns.h"

namespace caplib {

// An open command collection and the unique id of the controller it belongs
// to, which names the controller's turn. Empty is the invalid handle.
class Device : public platform::hid::Device {
 public:
  Device() = default;
  Device(platform::hid::Device collection, std::string_view unique_id)
      : platform::hid::Device(std::move(collection)), unique_id_(unique_id) {}
  const std::string& unique_id() const { return unique_id_; }

 private:
  std::string unique_id_;
};

inline constexpr std::size_t kReportLength = 64;
inline constexpr std::size_t kShortRequestLength = 8;
inline constexpr std::uint8_t kMaintenanceMode = 0x90;
inline constexpr std::uint8_t kNormalMode = 0x01;
inline constexpr int kModeSwitchAttempts = 21;

// An open handle to the controller's vendor collection, or to its digitizer
// collection when it has no vendor collection; an empty Device when the index
// is not a present controller or nothing matches.
Device GetHidDeviceHandle(int index);

// Sends report 8: the given leading bytes, zeros up to 64 bytes.
bool send_command(const Device& device, std::initializer_list<std::uint8_t> head);

// Length of a read request in the controller's framing: 64 bytes for class 1, 8 otherwise.
std::size_t request_length(int protocol_class);
// Sends a read request (report 6: the given leading bytes, zero-padded to
// `length`), then fetches report 7 (64 bytes) into response. No mode switch.
bool read_request(const Device& device, std::size_t length, std::initializer_list<std::uint8_t> head,
                  std::span<std::uint8_t, kReportLength> response);
// Where the payload of a read response starts.
std::size_t payload_offset(int protocol_class);

// 08 91 02 00 82 v.
bool set_device_mode(const Device& device, std::uint8_t value);
// 06 73 0C as an 8-byte request, 10 ms, report 7 byte 4; 0 when a call fails.
std::uint8_t get_device_mode(const Device& device);
// Up to 21 attempts of set, 10 ms, read back; true at the first read-back of mode.
bool switch_device_mode(const Device& device, std::uint8_t mode);

enum class Afterwards { BackToNormal, StayInMaintenance };

// Runs exchange in the controller's framing. For class 1 the whole bracket is
// the controller's turn (no turn: false, nothing sent): a switch to
// maintenance mode (failure: false, exchange not run), the exchange, and the
// switch back to mode 1 (failure: false) unless the exchange leaves it in
// maintenance mode. Other classes run the exchange as it is. True when the
// exchange and the switches succeeded.
template <class Exchange>
bool framed_exchange(const Device& device, int protocol_class, Exchange&& exchange,
                     Afterwards afterwards = Afterwards::BackToNormal) {
  if (protocol_class != 1) return exchange();
  const Turn turn = Turn::controller(device.unique_id());
  if (!turn.held() || !switch_device_mode(device, kMaintenanceMode)) return false;
  const bool ok = exchange();
  if (afterwards == Afterwards::StayInMaintenance) return ok;
  return switch_device_mode(device, kNormalMode) && ok;
}

// A vendor sub-command S a b c in the controller's framing. Class 1: switch to
// maintenance mode (failure: false, nothing sent), 08 91 05 00 S a b c, 10 ms,
// back to mode 1; true when the controller took the command and the switches
// succeeded. Others: 08 84 S 00 a b c 00, always true.
bool vendor_command(const Device& device, int protocol_class, std::uint8_t sub_command, std::uint8_t a,
                    std::uint8_t b = 0, std::uint8_t c = 0);

}  // namespace caplib
