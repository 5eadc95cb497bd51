// The PCT filter driver's control device \\.\CapFiltCtl. It filters the mouse
// collection of every attached PCT controller; it answers the display-area,
// display-number, rotation and install-count requests and remembers what it
// was told. Number and rotation requests name a mouse by its PDO number (four
// bytes, most significant first) and are echoed only for a mouse it filters.
#include "sim/capfilt.h"

#include <cstdio>
#include <cstdlib>

#include "platform/control_device.h"
#include "sim/control_models.h"
#include "sim/hardware.h"
#include "sim/store.h"

namespace sim::capfilt {
namespace {

using nlohmann::json;
using platform::control_device::Reply;

constexpr std::uint32_t kSetDisplayOffset = 0x220090;
constexpr std::uint32_t kSetDisplayNumber = 0x2200F4;
constexpr std::uint32_t kSetRotation = 0x2200FC;
constexpr std::uint32_t kInstallCount = 0x2200B8;

constexpr std::uint16_t kMouseUsagePage = 0x01, kMouseUsage = 0x02;

std::int32_t le32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                   static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

std::uint32_t be32(std::span<const std::uint8_t> bytes) {
  return static_cast<std::uint32_t>(bytes[0]) << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
}

std::string pdo_key(std::uint32_t pdo) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", pdo);
  return text;
}

bool is_pct_mouse(const hardware::Node& node) {
  return node.present() && node.vendor_id == hardware::kPctVendor && node.usage_page == kMouseUsagePage &&
         node.usage == kMouseUsage;
}

// "\Device\0000006b" -> 0x6B.
std::uint32_t pdo_number(const std::string& pdo_name) {
  const auto slash = pdo_name.rfind('\\');
  return static_cast<std::uint32_t>(std::strtoul(pdo_name.c_str() + slash + 1, nullptr, 16));
}

bool filters(std::uint32_t pdo) {
  for (const auto& node : hardware::tree()->nodes)
    if (is_pct_mouse(node) && pdo_number(node.pdo_name) == pdo) return true;
  return false;
}

std::uint8_t filtered_mice() {
  int count = 0;
  for (const auto& node : hardware::tree()->nodes)
    if (is_pct_mouse(node)) ++count;
  return static_cast<std::uint8_t>(count);
}

Reply set_area(json& state, std::span<const std::uint8_t> input) {
  if (input.size() != 17) return {};
  state["areas"][std::to_string(input[0])] = {le32(input, 1), le32(input, 5), le32(input, 9), le32(input, 13)};
  return {true, {1}};
}

// Remembers the value for a filtered mouse and echoes the request; a mouse it
// does not filter gets zeros back.
Reply set_per_mouse(json& state, const char* field, std::span<const std::uint8_t> input) {
  if (input.size() != 5) return {};
  const std::uint32_t pdo = be32(input);
  if (!filters(pdo)) return {true, std::vector<std::uint8_t>(5, 0)};
  state[field][pdo_key(pdo)] = input[4];
  return {true, {input.begin(), input.end()}};
}

Reply request(json& state, std::uint32_t code, std::span<const std::uint8_t> input, std::size_t) {
  switch (code) {
    case kSetDisplayOffset: return set_area(state, input);
    case kSetDisplayNumber: return set_per_mouse(state, "display_numbers", input);
    case kSetRotation: return set_per_mouse(state, "rotations", input);
    case kInstallCount: return {true, {filtered_mice()}};
    default: return {};
  }
}

[[maybe_unused]] const bool registered =
    (control::register_model({std::string(kControlDevice), std::string(kDriver), request}), true);

}  // namespace

bool installed() { return control::driver_installed(kDriver); }

void set_installed(bool on) { control::set_driver_installed(kDriver, on); }

json held() {
  json state = control::model_state(kControlDevice);
  for (const char* field : {"areas", "display_numbers", "rotations"})
    if (!state.contains(field)) state[field] = json::object();
  return state;
}

std::vector<std::string> describe(const json& held) {
  std::vector<std::string> lines;
  const auto each = [&](const char* field, const std::string& head, const std::string& what) {
    const json entries = held.value(field, json::object());
    for (const auto& [key, value] : entries.items()) lines.push_back(head + key + ": " + what + value.dump());
  };
  each("areas", "area of display ", "");
  each("display_numbers", "mouse PDO ", "display ");
  each("rotations", "mouse PDO ", "rotation ");
  return lines;
}

}  // namespace sim::capfilt
