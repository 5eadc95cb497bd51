/*
 * Turns each table rectangle into a 17-byte area request, scaled to 0..65535 units of the primary
 * display, and sends it to each control device that opened. The panel gets the request first, then
 * the filter. A refusal from either ends the run with 0. Once every entry has gone through, the
 * filter is told to apply the areas.
 */
#include "ScreenToDriver.h"

#include <array>
#include <cstdint>

#include "platform/control_device.h"

namespace {

namespace device = platform::control_device;

constexpr std::uint32_t kSetArea = 0x220090;
constexpr std::uint32_t kApplyAreas = 0x2200B4;

using AreaRequest = std::array<std::uint8_t, 17>;

// Writes value least significant byte first into bytes at..at+3; a negative value goes in as its
// two's-complement bits.
void PutLe32(AreaRequest& request, std::size_t at, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  for (int b = 0; b < 4; ++b) request[at + b] = static_cast<std::uint8_t>(v >> (8 * b));
}

bool Accepted(const device::Handle& driver, const AreaRequest& request) {
  const device::Reply reply = device::request(driver, kSetArea, request, 1);
  return reply.ok && reply.output.size() == 1 && reply.output[0] == 1;
}

// In 64 bits, so that a desktop beyond 32767 pixels does not overflow.
std::int32_t Scaled(std::int32_t value, std::int32_t extent) {
  return static_cast<std::int32_t>(std::int64_t{value} * 65535 / extent);
}

}  // namespace

int ScreenToDriver(const DisplayTable& table) {
  const device::Handle panel = device::open("\\\\.\\PanelCtl");
  const device::Handle filter = device::open("\\\\.\\ResFiltCtl");
  const std::int32_t w = PrimaryWidth, h = PrimaryHeight;
  // Without a display at the origin there is no scale: nothing goes out.
  if ((panel || filter) && (w <= 0 || h <= 0)) return 0;
  for (int n = 0; n < table.count; ++n) {
    const platform::display::Rect& r = table.rect[n];
    AreaRequest request{};
    PutLe32(request, 1, Scaled(r.left, w));
    PutLe32(request, 5, Scaled(r.top, h));
    // Width and height go out less one pixel: a 1920-wide display at left 0 on a 1920-wide primary
    // gives 0 and 1919*65535/1920 = 65500.
    PutLe32(request, 9, Scaled(r.right - r.left - 1, w));
    PutLe32(request, 13, Scaled(r.bottom - r.top - 1, h));
    request[0] = static_cast<std::uint8_t>(n);
    if (panel && !Accepted(panel, request)) return 0;
    request[0] = static_cast<std::uint8_t>(n + 1);
    if (filter && !Accepted(filter, request)) return 0;
  }
  // Only the filter gets this request, and only after every entry; its reply is not checked.
  if (filter) device::request(filter, kApplyAreas, {}, 1);
  return 1;
}
