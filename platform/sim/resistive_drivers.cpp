// The resistive drivers' control devices: the touch manager (\\.\PanelCtl) and
// the HID filter manager (\\.\ResFiltCtl). Both remember the display areas
// they are told; the filter manager also answers how many panels it filters.
#include "platform/control_device.h"
#include "resistive_model.h"
#include "sim/control_models.h"
#include "sim/hardware.h"

namespace sim::resistive {
namespace {

using nlohmann::json;
using platform::control_device::Reply;

constexpr std::uint32_t kSetArea = 0x220090;
constexpr std::uint32_t kApplyAreas = 0x2200B4;
constexpr std::uint32_t kFilterCount = 0x2200B8;

std::int32_t le32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                   static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// Area entry: byte 0 the entry number, then x1, y1, x2, y2 (32-bit little endian).
// The entry number in "refuse" (a fault tests set) is answered 0.
Reply set_area(json& state, std::span<const std::uint8_t> input) {
  if (input.size() != 17 || state.value("refuse", -1) == input[0]) return {true, {0}};
  state["areas"][std::to_string(input[0])] = {le32(input, 1), le32(input, 5), le32(input, 9), le32(input, 13)};
  return {true, {1}};
}

std::uint8_t filtered_panels() {
  int count = 0;
  for (const json& r : hardware::records())
    if (r.value("bus", "") == "usb" && r.value("attached", false) && is_controller(r["controller"]) &&
        r["controller"].value("filter", false))
      ++count;
  return static_cast<std::uint8_t>(count);
}

Reply panel_request(json& state, std::uint32_t code, std::span<const std::uint8_t> input, std::size_t) {
  if (code == kSetArea) return set_area(state, input);
  return {};
}

Reply filter_request(json& state, std::uint32_t code, std::span<const std::uint8_t> input, std::size_t) {
  if (code == kSetArea) return set_area(state, input);
  if (code == kApplyAreas) {
    state["applied"] = state.value("applied", 0) + 1;
    return {true, {1}};
  }
  if (code == kFilterCount) return {true, {filtered_panels()}};
  return {};
}

[[maybe_unused]] const bool registered = (control::register_model({"\\\\.\\PanelCtl", "VlmraMou", panel_request}),
                         control::register_model({"\\\\.\\ResFiltCtl", "ResFilt", filter_request}), true);

}  // namespace
}  // namespace sim::resistive
