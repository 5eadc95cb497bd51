/*
 * Carries feature reports to a controller. GetHidDeviceHandle finds and opens its command
 * collection. send_report and fetch_response frame every report, and read_request pairs a request
 * with its response fetch. The mode functions set and poll the device mode, which framed_exchange
 * and vendor_command use around class-1 commands. Each returned Device keeps the controller's
 * unique id for its turn.
 */
#include "transport.h"

#include <algorithm>
#include <array>
#include <vector>

#include <platform/os.h>

#include "controller_table.h"
#include "path_rules.h"
#include "trace.h"

namespace caplib {
namespace {

constexpr std::uint8_t kReadRequestId = 0x06;
constexpr std::uint8_t kReadResponseId = 0x07;
constexpr std::uint8_t kCommandId = 0x08;
constexpr std::uint32_t kModeWaitMs = 10;

bool is_vendor_collection(const platform::hid::Capabilities& caps) {
  return caps.usage_page == 0xFF00 && caps.usage == 0x8801;
}
bool is_digitizer_collection(const platform::hid::Capabilities& caps) {
  return caps.usage_page == 0x0D && caps.usage == 0x04;
}

bool send_report(const Device& device, std::initializer_list<std::uint8_t> head, std::size_t length) {
  // The report is at least length bytes and zero-padded; a head longer than length is sent whole,
  // not cut.
  std::vector<std::uint8_t> report(std::max(length, head.size()), 0);
  std::copy(head.begin(), head.end(), report.begin());
  return platform::hid::set_feature(device, report);
}

bool fetch_response(const Device& device, std::span<std::uint8_t, kReportLength> response) {
  std::fill(response.begin(), response.end(), 0);
  // Byte 0 selects the feature report that get_feature fetches; the rest of the buffer is zeroed
  // first.
  response[0] = kReadResponseId;
  return platform::hid::get_feature(device, response);
}

}  // namespace

Device GetHidDeviceHandle(int index) {
  const ControllerRecord* record = controller(index);
  if (record == nullptr || record->unique_id.empty()) return {};
  auto interfaces = platform::hid::list_interfaces();
  if (!interfaces) return {};
  for (const auto& info : *interfaces) {
    const std::string upper = to_upper(info.path);
    // Paths are compared upper-cased, and the comparison is case-sensitive, so the unique id must
    // be upper case too.
    if (upper.find("VID_2575") == std::string::npos || upper.find(record->unique_id.view()) == std::string::npos)
      continue;
    platform::hid::Device collection = platform::hid::open(info.path, platform::hid::Access::QueryOnly);
    if (!collection) continue;
    const auto attributes = platform::hid::attributes(collection);
    const auto caps = platform::hid::capabilities(collection);
    // The first matching interface in enumeration order is returned, and interfaces that fail to
    // open are passed over. A digitizer collection qualifies only when the controller's record has
    // vendor_collection 0.
    if (attributes && attributes->vendor_id == kVendorId && caps &&
        (is_vendor_collection(*caps) || (is_digitizer_collection(*caps) && record->vendor_collection == 0)))
      return Device(std::move(collection), record->unique_id.view());
  }
  trace("no command collection for controller %d", index);
  return {};
}

bool send_command(const Device& device, std::initializer_list<std::uint8_t> head) {
  return send_report(device, head, kReportLength);
}

std::size_t payload_offset(int protocol_class) { return protocol_class == 1 ? 4 : 8; }

std::size_t request_length(int protocol_class) { return protocol_class == 1 ? kReportLength : kShortRequestLength; }

bool read_request(const Device& device, std::size_t length, std::initializer_list<std::uint8_t> head,
                  std::span<std::uint8_t, kReportLength> response) {
  return send_report(device, head, length) && fetch_response(device, response);
}

bool set_device_mode(const Device& device, std::uint8_t value) {
  return send_command(device, {kCommandId, 0x91, 0x02, 0x00, 0x82, value});
}

std::uint8_t get_device_mode(const Device& device) {
  if (!send_report(device, {kReadRequestId, 0x73, 0x0C}, kShortRequestLength)) return 0;
  platform::os::sleep_ms(kModeWaitMs);
  std::array<std::uint8_t, kReportLength> response{};
  // 0 also marks failure; the switch loop then sees a mismatch against both 0x90 and 0x01.
  return fetch_response(device, response) ? response[4] : 0;
}

bool switch_device_mode(const Device& device, std::uint8_t mode) {
  for (int attempt = 0; attempt < kModeSwitchAttempts; ++attempt) {
    // The result of the set is ignored; only the read-back after 10 ms decides, so a lost command
    // is simply retried.
    set_device_mode(device, mode);
    platform::os::sleep_ms(kModeWaitMs);
    if (get_device_mode(device) == mode) return true;
  }
  trace("mode 0x%02X not reached after %d attempts", mode, kModeSwitchAttempts);
  return false;
}

bool vendor_command(const Device& device, int protocol_class, std::uint8_t sub_command, std::uint8_t a,
                    std::uint8_t b, std::uint8_t c) {
  if (protocol_class != 1) {
    // Sent once, with no mode switch and no wait.
    send_command(device, {kCommandId, 0x84, sub_command, 0x00, a, b, c, 0x00});
    return true;
  }
  return framed_exchange(device, protocol_class, [&] {
    const bool taken = send_command(device, {kCommandId, 0x91, 0x05, 0x00, sub_command, a, b, c});
    // Waits 10 ms before framed_exchange switches the controller back to mode 1.
    platform::os::sleep_ms(kModeWaitMs);
    return taken;
  });
}

}  // namespace caplib
