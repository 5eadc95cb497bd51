// The library's registry values (see reslib.h for where they live).
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace reslib {

inline constexpr std::string_view kSettingsKey = "SOFTWARE\\VelmoraRes";

std::uint32_t setting(std::string_view name, std::uint32_t fallback);
bool set_setting(std::string_view name, std::uint32_t value);

// Per-panel arrays of 32-bit integers; nullopt when missing or of another size.
std::optional<std::vector<std::int32_t>> panel_values(const std::string& panel_key, std::string_view name,
                                                      std::size_t count);
bool set_panel_values(const std::string& panel_key, std::string_view name, std::span<const std::int32_t> values);

}  // namespace reslib
