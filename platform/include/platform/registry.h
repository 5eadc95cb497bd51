// The machine registry hive (HKEY_LOCAL_MACHINE). Key and value names are
// case-insensitive and case-preserving (a write under another case of a
// value's name keeps the stored name); keys are paths with '\' separators,
// relative to the hive, so a path that starts with '\' is refused. Values may
// be empty.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

enum class Type : std::uint32_t { String = 1, Binary = 3, Dword = 4 };

enum class Status {
  Ok,
  KeyMissing,     // the key does not exist
  ValueMissing,   // the key exists, the value does not
  AccessDenied,   // the key exists but may not be opened
  BufferTooSmall, // query_into: the value is larger than the caller's buffer
  BadPath,        // the key path starts with a backslash
  Error,
};

struct Value {
  Type type = Type::Binary;
  std::vector<std::uint8_t> data;
};

struct QueryResult {
  Status status = Status::Error;
  Value value;
};

Status open_key(std::string_view key);    // Ok, KeyMissing or AccessDenied
Status create_key(std::string_view key);  // creates missing parents too
// A path create_key refuses (BadPath), as Windows does: it starts with a
// backslash or has an empty component (A\\B); trailing separators make none.
bool bad_create_path(std::string_view key);
QueryResult query(std::string_view key, std::string_view name);
// Copies the value into buffer; size receives the value's full size in bytes.
Status query_into(std::string_view key, std::string_view name, std::span<std::uint8_t> buffer,
                  std::size_t& size, Type* type = nullptr);
Status set(std::string_view key, std::string_view name, Type type, std::span<const std::uint8_t> data);
Status set_dword(std::string_view key, std::string_view name, std::uint32_t value);
Status set_string(std::string_view key, std::string_view name, std::string_view value);  // UTF-8, stored with its zero
std::optional<std::uint32_t> get_dword(std::string_view key, std::string_view name);
std::optional<std::string> get_string(std::string_view key, std::string_view name);
Status delete_value(std::string_view key, std::string_view name);
Status delete_key(std::string_view key);  // with its sub-keys
std::optional<std::vector<std::string>> value_names(std::string_view key);

}  // namespace platform::registry
