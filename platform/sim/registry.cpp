// The machine hive: keys and values with case-insensitive, case-preserving names.
#include "platform/registry.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "registry_store.h"
#include "sim/events.h"
#include "sim/faults.h"

namespace sim::registry_store {
namespace {

// Each byte goes through unsigned char so high bytes never reach tolower as negative values. Every
// lookup column is written through this function, which makes names compare without regard to
// case.
std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Every prefix of a key: "A", "A\B", "A\B\C".
std::vector<std::string> prefixes(const std::string& key) {
  std::vector<std::string> out;
  // Each backslash ends a prefix and the whole key is added last, so an empty key gives no
  // prefixes at all.
  for (std::size_t pos = key.find('\\'); pos != std::string::npos; pos = key.find('\\', pos + 1))
    out.push_back(key.substr(0, pos));
  if (!key.empty()) out.push_back(key);
  return out;
}

}  // namespace

// Drops a backslash at the start or right after another one, then one trailing backslash, so
// "\A\\B\" becomes "A\B". path_of rejects a leading backslash before this is reached.
std::string normalise(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '\\' && (out.empty() || out.back() == '\\')) continue;
    out.push_back(c);
  }
  if (!out.empty() && out.back() == '\\') out.pop_back();
  return out;
}

// Walks the prefixes from the top down. The first missing ancestor gives KeyMissing and the first
// denied one gives AccessDenied, so a denied parent hides everything below it.
Status key_status(Transaction& tx, const std::string& key) {
  if (key.empty()) return Status::Ok;  // the hive's root
  bool exists = false;
  for (const auto& prefix : prefixes(key)) {
    auto st = tx.prepare("SELECT denied FROM reg_keys WHERE lower = ?");
    st.bind(1, lower(prefix));
    exists = st.step();
    if (!exists) return Status::KeyMissing;
    if (st.column_int(0)) return Status::AccessDenied;
  }
  return Status::Ok;
}

// Inserts each missing prefix in order, storing both the lower-cased form and the case given, so
// the first creation fixes the case that is kept. A denied prefix stops the walk, leaving any
// ancestors already inserted in the transaction.
Status create_key(Transaction& tx, const std::string& key) {
  for (const auto& prefix : prefixes(key)) {
    const Status status = key_status(tx, prefix);
    if (status == Status::AccessDenied) return status;
    if (status == Status::KeyMissing)
      tx.prepare("INSERT INTO reg_keys(lower, path) VALUES(?, ?)").bind(1, lower(prefix)).bind(2, prefix).run();
  }
  return Status::Ok;
}

// Updates only an existing row; for a missing key nothing changes.
void set_denied(Transaction& tx, const std::string& key, bool denied) {
  tx.prepare("UPDATE reg_keys SET denied = ? WHERE lower = ?").bind(1, denied ? 1 : 0).bind(2, lower(key)).run();
}

// Upserts on the lower-cased key and name. Rewriting "Foo" as "FOO" keeps the stored name "Foo"
// and replaces only its type and data.
void put(Transaction& tx, const std::string& key, std::string_view name, Type type,
         const std::vector<std::uint8_t>& data) {
  tx.prepare(
        "INSERT INTO reg_values(key, lower, name, type, data) VALUES(?, ?, ?, ?, ?) "
        "ON CONFLICT(key, lower) DO UPDATE SET type = excluded.type, data = excluded.data")
      .bind(1, lower(key))
      .bind(2, lower(name))
      .bind(3, name)
      .bind(4, static_cast<std::int64_t>(type))
      .bind_blob(5, data)
      .run();
}

}  // namespace sim::registry_store

namespace platform::registry {
namespace {

namespace store = sim::registry_store;
using sim::Transaction;

// Gives the type's text for event lines, and "unknown" for a value outside the enum.
const char* type_name(Type type) {
  switch (type) {
    case Type::String: return "string";
    case Type::Dword: return "dword";
    case Type::Binary: return "binary";
  }
  return "unknown";
}

// Runs a registry operation; a store failure is Status::Error.
template <class F>
auto guarded(F&& body, decltype(body()) failure) -> decltype(body()) {
  try {
    return body();
  } catch (const std::exception&) {
    return failure;
  }
}

// A key path as the store keeps it; nullopt for one that starts with a
// backslash, which Windows refuses as a bad path name.
std::optional<std::string> path_of(std::string_view key) {
  // The check runs before normalise, which would otherwise strip the leading backslash.
  if (key.starts_with('\\')) return std::nullopt;
  return store::normalise(key);
}

QueryResult query_locked(Transaction& tx, const std::string& key, std::string_view name) {
  QueryResult result;
  result.status = store::key_status(tx, key);
  if (result.status != Status::Ok) return result;
  // Lower-cases the key and name inside the query to compare them with the lower-cased columns
  // that put writes.
  auto st = tx.prepare("SELECT type, data FROM reg_values WHERE key = lower(?) AND lower = lower(?)");
  st.bind(1, key).bind(2, name);
  if (!st.step()) {
    result.status = Status::ValueMissing;
    return result;
  }
  result.value.type = static_cast<Type>(st.column_int(0));
  result.value.data = st.column_blob(1);
  return result;
}

}  // namespace

Status open_key(std::string_view key) {
  const auto k = path_of(key);
  if (!k) return Status::BadPath;
  return guarded([&] {
    Transaction tx(Transaction::Mode::Read);
    return store::key_status(tx, *k);
  }, Status::Error);
}

Status create_key(std::string_view key) {
  if (bad_create_path(key)) return Status::BadPath;
  const auto k = path_of(key);
  return guarded([&] {
    Transaction tx;
    // The transaction commits even when AccessDenied comes back, so ancestors created above the
    // denied prefix are kept.
    const Status status = store::create_key(tx, *k);
    tx.commit();
    return status;
  }, Status::Error);
}

QueryResult query(std::string_view key, std::string_view name) {
  const auto k = path_of(key);
  if (!k) return QueryResult{Status::BadPath, {}};
  return guarded([&] {
    Transaction tx(Transaction::Mode::Read);
    return query_locked(tx, *k, name);
  }, QueryResult{});
}

Status query_into(std::string_view key, std::string_view name, std::span<std::uint8_t> buffer, std::size_t& size,
                  Type* type) {
  const QueryResult result = query(key, name);
  if (result.status != Status::Ok) return result.status;
  // size is set before the buffer check, and type too when it is non-null, so a BufferTooSmall
  // caller learns the length it needs. On every other failure neither is written.
  size = result.value.data.size();
  if (type) *type = result.value.type;
  if (buffer.size() < size) return Status::BufferTooSmall;
  std::copy(result.value.data.begin(), result.value.data.end(), buffer.begin());
  return Status::Ok;
}

Status set(std::string_view key, std::string_view name, Type type, std::span<const std::uint8_t> data) {
  const auto path = path_of(key);
  if (!path) return Status::BadPath;
  return guarded([&] {
    Transaction tx;
    const std::string& k = *path;
    const Status status = store::key_status(tx, k);
    if (status != Status::Ok) return status;
    std::vector<std::uint8_t> bytes(data.begin(), data.end());
    // Windows stores a string whose terminator the caller left out with one.
    if (type == Type::String && !bytes.empty() && bytes.back() != 0) bytes.push_back(0);
    store::put(tx, k, name, type, bytes);
    // The event holds the bytes as stored in hex, including any terminator added above.
    sim::append_event("registry", k,
                      "set " + std::string(name) + " " + type_name(type) + " " + sim::hex_bytes(bytes));
    tx.commit();
    return Status::Ok;
  }, Status::Error);
}

Status set_dword(std::string_view key, std::string_view name, std::uint32_t value) {
  // Packs the value little endian: 0x12345678 becomes 78 56 34 12.
  const std::uint8_t bytes[4] = {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16),
                                 std::uint8_t(value >> 24)};
  return set(key, name, Type::Dword, bytes);
}

Status set_string(std::string_view key, std::string_view name, std::string_view value) {
  std::vector<std::uint8_t> bytes(value.begin(), value.end());
  // The terminator is always appended here, so set never adds a second one.
  bytes.push_back(0);
  return set(key, name, Type::String, bytes);
}

std::optional<std::uint32_t> get_dword(std::string_view key, std::string_view name) {
  const QueryResult r = query(key, name);
  // Only a Dword of exactly four bytes decodes; a String, or a Dword of any other length, gives
  // nullopt.
  if (r.status != Status::Ok || r.value.type != Type::Dword || r.value.data.size() != 4) return std::nullopt;
  const auto& d = r.value.data;
  return std::uint32_t(d[0]) | std::uint32_t(d[1]) << 8 | std::uint32_t(d[2]) << 16 | std::uint32_t(d[3]) << 24;
}

std::optional<std::string> get_string(std::string_view key, std::string_view name) {
  const QueryResult r = query(key, name);
  if (r.status != Status::Ok || r.value.type != Type::String) return std::nullopt;
  std::string text(r.value.data.begin(), r.value.data.end());
  text.resize(std::strlen(text.c_str()));  // up to the first zero
  return text;
}

Status delete_value(std::string_view key, std::string_view name) {
  const auto path = path_of(key);
  if (!path) return Status::BadPath;
  return guarded([&] {
    Transaction tx;
    const std::string& k = *path;
    const Status status = store::key_status(tx, k);
    if (status != Status::Ok) return status;
    auto st = tx.prepare("DELETE FROM reg_values WHERE key = lower(?) AND lower = lower(?) RETURNING name");
    st.bind(1, k).bind(2, name);
    // When no row matches, ValueMissing is returned without committing and without an event.
    if (!st.step()) return Status::ValueMissing;
    st.run();
    sim::append_event("registry", k, "delete " + std::string(name));
    tx.commit();
    return Status::Ok;
  }, Status::Error);
}

Status delete_key(std::string_view key) {
  const auto path = path_of(key);
  if (!path) return Status::BadPath;
  return guarded([&] {
    Transaction tx;
    const std::string& k = *path;
    const Status status = store::key_status(tx, k);
    // The hive's root (the empty key) cannot be deleted and reports AccessDenied; otherwise a
    // missing or denied key reports its own status.
    if (status != Status::Ok || k.empty()) return k.empty() ? Status::AccessDenied : status;
    // Keys and values of the key and of everything below it.
    const std::string pattern = "\\";
    // Matches the key itself, or any key that starts with it followed by a backslash, so deleting
    // "A\B" removes "A\B\C" but leaves "A\BC".
    tx.prepare("DELETE FROM reg_values WHERE key = lower(?1) OR substr(key, 1, length(?1) + 1) = lower(?1) || ?2")
        .bind(1, k).bind(2, pattern).run();
    tx.prepare("DELETE FROM reg_keys WHERE lower = lower(?1) OR substr(lower, 1, length(?1) + 1) = lower(?1) || ?2")
        .bind(1, k).bind(2, pattern).run();
    sim::append_event("registry", k, "delete-key");
    tx.commit();
    return Status::Ok;
  }, Status::Error);
}

// Returns names in insertion order (rowid) with their original case. Returns nullopt for a bad
// path, a missing or denied key, or a store error.
std::optional<std::vector<std::string>> value_names(std::string_view key) {
  const auto k = path_of(key);
  if (!k) return std::nullopt;
  try {
    Transaction tx(Transaction::Mode::Read);
    if (store::key_status(tx, *k) != Status::Ok) return std::nullopt;
    std::vector<std::string> names;
    auto st = tx.prepare("SELECT name FROM reg_values WHERE key = lower(?) ORDER BY rowid");
    st.bind(1, *k);
    while (st.step()) names.push_back(st.column_text(0));
    return names;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace platform::registry

namespace sim::faults {

void set_key_denied(std::string_view key, bool denied) {
  Transaction tx;
  const std::string k = registry_store::normalise(key);
  if (!denied) registry_store::set_denied(tx, k, false);  // the key itself may be the denied one
  // A denied ancestor still stops create_key here, and its status is ignored; the set_denied that
  // follows changes only a row that exists.
  registry_store::create_key(tx, k);
  registry_store::set_denied(tx, k, denied);
  tx.commit();
}

}  // namespace sim::faults
