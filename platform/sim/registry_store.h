// Registry rows inside a caller's transaction; platform::registry and machine
// creation share them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"
#include "sim/store.h"

namespace sim::registry_store {

using Type = platform::registry::Type;
using Status = platform::registry::Status;

// "A\\B\\" -> "A\B": separators collapsed, ends trimmed.
std::string normalise(std::string_view key);
// Ok, KeyMissing or AccessDenied (the key or one of its parents is inaccessible).
Status key_status(Transaction& tx, const std::string& key);
Status create_key(Transaction& tx, const std::string& key);
void set_denied(Transaction& tx, const std::string& key, bool denied);
// Writes a value into an existing key.
void put(Transaction& tx, const std::string& key, std::string_view name, Type type,
         const std::vector<std::uint8_t>& data);

}  // namespace sim::registry_store
