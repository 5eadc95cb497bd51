/*
 * Reads and writes the library's registry values: DWORD settings under kSettingsKey and per-panel
 * binary arrays under its Panels sub-key, with each int32 stored as four little-endian bytes.
 */
#include "settings.h"

#include "platform/registry.h"

namespace reslib {
namespace {

std::string panel_key(const std::string& panel) { return std::string(kSettingsKey) + "\\Panels\\" + panel; }

}  // namespace

std::uint32_t setting(std::string_view name, std::uint32_t fallback) {
  // The fallback applies when the value is missing or cannot be read as a DWORD.
  return platform::registry::get_dword(kSettingsKey, name).value_or(fallback);
}

bool set_setting(std::string_view name, std::uint32_t value) {
  // The result of creating the key is ignored; only the write's status decides.
  platform::registry::create_key(kSettingsKey);
  return platform::registry::set_dword(kSettingsKey, name, value) == platform::registry::Status::Ok;
}

std::optional<std::vector<std::int32_t>> panel_values(const std::string& panel, std::string_view name,
                                                      std::size_t count) {
  const auto result = platform::registry::query(panel_key(panel), name);
  // Five values need exactly 20 bytes; any other size gives nullopt.
  if (result.status != platform::registry::Status::Ok || result.value.data.size() != count * 4) return std::nullopt;
  std::vector<std::int32_t> values(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto* b = &result.value.data[i * 4];
    // Bytes 01 00 00 00 give 1 and FF FF FF FF give -1; the last byte is widened to unsigned
    // before it is shifted into the sign bit.
    values[i] = static_cast<std::int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24);
  }
  return values;
}

bool set_panel_values(const std::string& panel, std::string_view name, std::span<const std::int32_t> values) {
  std::vector<std::uint8_t> bytes;
  for (std::int32_t v : values)
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> shift));
  if (platform::registry::create_key(panel_key(panel)) != platform::registry::Status::Ok) return false;
  return platform::registry::set(panel_key(panel), name, platform::registry::Type::Binary, bytes) ==
         platform::registry::Status::Ok;
}

}  // namespace reslib
