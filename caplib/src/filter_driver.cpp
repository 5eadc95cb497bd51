/*
 * Sends display-offset, display-number and rotation settings to the filter driver's control device
 * and reads its install count. Per-mouse requests need a controller whose parameters are loaded
 * and whose mouse was paired during enumeration. Such requests address that mouse by its PDO
 * number.
 */
#include "filter_driver.h"

#include <algorithm>
#include <array>

#include "caplib/caplib.h"
#include "controller_table.h"
#include "os_code.h"
#include "trace.h"

namespace caplib {
namespace {

namespace control = platform::control_device;

// Control codes of the filter driver's requests; the lengths below are the reply sizes asked for.
constexpr std::uint32_t kSetDisplayOffset = 0x220090;
constexpr std::uint32_t kSetDisplayNumber = 0x2200F4;
constexpr std::uint32_t kSetRotation = 0x2200FC;
constexpr std::uint32_t kInstallCount = 0x2200B8;

constexpr std::size_t kOffsetReplyLength = 1;
constexpr std::size_t kPerMouseLength = 5;
constexpr std::size_t kCountReplyLength = 1;

// Little-endian, unlike the big-endian block that store_area writes to the registry.
void put_le32(std::uint8_t* at, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A request carrying the controller's mouse PDO number and one value; the
// driver must echo the PDO number.
int send_per_mouse(int index, std::uint32_t code, int value) {
  const ControllerRecord* record = controller(index);
  // Returns -1 for a missing controller, unloaded parameters or no paired mouse. Below os code
  // 2000 nothing is sent and the result is 0.
  if (record == nullptr || record->parameters_loaded != 1 || record->has_mouse != 1) return -1;
  if (os_code() < 2000) return 0;
  const control::Handle filter = open_filter();
  if (!filter) return -1;
  std::array<std::uint8_t, kPerMouseLength> input{};
  std::copy(record->mouse_pdo_number.begin(), record->mouse_pdo_number.end(), input.begin());
  input[4] = static_cast<std::uint8_t>(value);
  const control::Reply reply = control::request(filter, code, input, kPerMouseLength);
  // The first four reply bytes must repeat the PDO number; a failed or shorter reply also gives
  // -1.
  if (!reply.ok || reply.output.size() < 4 ||
      !std::equal(record->mouse_pdo_number.begin(), record->mouse_pdo_number.end(), reply.output.begin())) {
    trace("filter driver request %08X for controller %d not echoed", code, index);
    return -1;
  }
  // The value as sent, kept to its low byte, so a rotation of 3 returns 3.
  return input[4];
}

}  // namespace

control::Handle open_filter() { return control::open(kFilterControlDevice); }

bool send_display_offset(const control::Handle& filter, int display, const ScaledArea& area) {
  // Layout: the display-number byte, then left, top, width and height at offsets 1, 5, 9 and 13.
  std::array<std::uint8_t, 17> input{};
  input[0] = static_cast<std::uint8_t>(display);
  put_le32(&input[1], area.left);
  put_le32(&input[5], area.top);
  put_le32(&input[9], area.width);
  put_le32(&input[13], area.height);
  return control::request(filter, kSetDisplayOffset, input, kOffsetReplyLength).ok;
}

int SendDisplayNum(int index, int display) { return send_per_mouse(index, kSetDisplayNumber, display); }

int SendRotation(int index, int rotation) { return send_per_mouse(index, kSetRotation, rotation); }

}  // namespace caplib

extern "C" {

int GetFilterDriverNumbers(void) {
  const auto filter = caplib::open_filter();
  if (!filter) return -1;
  const auto reply = platform::control_device::request(filter, caplib::kInstallCount, {}, caplib::kCountReplyLength);
  // Exactly one reply byte is accepted, so the count is 0-255; anything else gives -1.
  return reply.ok && reply.output.size() == 1 ? reply.output[0] : -1;
}

int SendCurrDisplayNum(int index) {
  return caplib::SendDisplayNum(index, GetPCTScreenNumber(index)) != 0 ? 1 : 0;
}

}  // extern "C"
