// Profiles give numbers as JSON numbers or as text ("0x2575", "257").
#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "sim/store.h"

namespace sim {

// A missing or null key gives the fallback. Text goes through stoul with base 0, so "0x2575" reads
// as hex, "257" as decimal and "010" as octal. The whole text must be used: "12abc" or text that
// cannot be parsed ends in StoreError.
inline std::uint32_t json_number(const nlohmann::json& object, const char* key, std::uint32_t fallback) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return fallback;
  if (it->is_number_unsigned() || it->is_number_integer()) return it->get<std::uint32_t>();
  if (it->is_string()) {
    const auto& text = it->get_ref<const std::string&>();
    try {
      std::size_t used = 0;
      const auto value = std::stoul(text, &used, 0);
      if (used == text.size()) return static_cast<std::uint32_t>(value);
    } catch (const std::exception&) {
    }
  }
  throw StoreError(std::string("\"") + key + "\" is not a number: " + it->dump());
}

}  // namespace sim
