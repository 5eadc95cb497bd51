// Where the machine lives and how it is created from a profile.
#include "sim/machine.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <utility>

#include "json_number.h"
#include "pct_firmware.h"
#include "registry_store.h"
#include "sim/capfilt.h"
#include "sim/events.h"
#include "sim/hardware.h"
#include "sim/store.h"
#include "store_schema.h"

namespace sim::detail {
extern const std::pair<std::string_view, std::string_view> kBuiltinProfiles[];
extern const int kBuiltinProfileCount;
// This flag is thread_local, so only the thread running init_machine sees it set.
thread_local bool suppress_auto_create = false;
}  // namespace sim::detail

namespace sim {
namespace {

using nlohmann::json;

void create_system_root(const std::filesystem::path& directory) {
  std::error_code ec;
  std::filesystem::create_directories(directory / "systemroot" / "Inf", ec);
  std::filesystem::create_directories(directory / "systemroot" / "System32" / "Drivers", ec);
  if (ec) throw StoreError("cannot create the system root: " + ec.message());
}

json defaults_os() {
  return {{"major", 10}, {"minor", 0}, {"build", 19045}, {"platform", 2}, {"product_type", 1},
          {"language", 0x0409}, {"code_page", 1252}, {"extended_version_fails", false}};
}

// Each entry creates its key even without a "name", so a profile can declare empty or denied keys.
void load_registry(Transaction& tx, const json& entries) {
  for (const json& e : entries) {
    const std::string key = e.at("key");
    registry_store::create_key(tx, key);
    if (e.value("denied", false)) registry_store::set_denied(tx, key, true);
    if (!e.contains("name")) continue;
    std::vector<std::uint8_t> data;
    const std::string type = e.value("type", "string");
    registry_store::Type t = registry_store::Type::String;
    if (type == "dword") {
      const std::uint32_t v = e.at("data").get<std::uint32_t>();
      // A dword is stored as four little-endian bytes: 0x12345678 becomes 78 56 34 12.
      data = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
      t = registry_store::Type::Dword;
    } else if (type == "binary") {
      if (!parse_hex(e.at("data").get<std::string>(), data)) throw StoreError("bad hex in registry entry " + e.dump());
      t = registry_store::Type::Binary;
    } else {
      const std::string text = e.at("data");
      // Text is stored with a trailing zero byte: "ab" becomes 61 62 00.
      data.assign(text.begin(), text.end());
      data.push_back(0);
    }
    registry_store::put(tx, key, e.at("name").get<std::string>(), t, data);
  }
}

void populate(Transaction& tx, const json& profile) {
  json os = defaults_os();
  // update overwrites top-level members, so the profile's "os" fields replace the defaults one by
  // one and fields it omits keep their defaults.
  if (profile.contains("os")) os.update(profile["os"]);
  for (const char* key : {"major", "minor", "build", "platform", "product_type", "language", "code_page"})
    os[key] = json_number(os, key, 0);
  tx.set_state("os", os);
  tx.set_state("displays", profile.value("displays", json::object()));
  tx.set_state("input", json{{"double_click_time", 500}, {"double_click_width", 4}, {"double_click_height", 4}});
  // Input is merged the same way, over the double-click defaults.
  if (profile.contains("input")) {
    json input = tx.state("input");
    input.update(profile["input"]);
    tx.set_state("input", input);
  }
  json drivers = json::object();
  // A list such as ["capfilt"] becomes {"capfilt": true}.
  for (const auto& name : profile.value("drivers", json::array())) drivers[name.get<std::string>()] = true;
  tx.set_state("drivers", drivers);
  // "installations" from the profile replaces the default as a whole; it is not merged with it.
  tx.set_state("installations", profile.value("installations", json{{"pending_ms", 0}, {"fails", false}}));
  for (const json& w : profile.value("windows", json::array()))
    tx.prepare("INSERT INTO windows(title, class, owner) VALUES(?, ?, ?)")
        .bind(1, w.value("title", ""))
        .bind(2, w.value("class", ""))
        .bind(3, w.value("owner", "profile"))
        .run();
  const std::uint32_t limit = json_number(profile, "event_limit", static_cast<std::uint32_t>(kDefaultEventLimit));
  // A limit of 0 is rejected.
  if (limit == 0) throw StoreError("\"event_limit\" must be at least 1");
  tx.set_state("event_limit", limit);
  load_registry(tx, profile.value("registry", json::array()));
  // Devices are plugged while this transaction is open, so a bad entry aborts the whole creation.
  for (const json& device : profile.value("devices", json::array())) hardware::plug(device);
  tx.set_state("profile", profile.value("name", "custom"));
  // "initialised" is written after everything else it marks. machine_exists and
  // detail::initialised test for it.
  tx.set_state("initialised", true);
  // The directories live outside the database, so a later rollback does not remove them.
  create_system_root(machine_directory());
}

std::optional<std::string_view> builtin(std::string_view name) {
  for (int i = 0; i < detail::kBuiltinProfileCount; ++i)
    if (detail::kBuiltinProfiles[i].first == name) return detail::kBuiltinProfiles[i].second;
  return std::nullopt;
}

}  // namespace

namespace detail {

// Comparing with true means a missing or null state counts as not initialised.
bool initialised(Transaction& tx) { return tx.state("initialised") == true; }

// A built-in profile named "demo" must exist, because the lookup result is dereferenced unchecked.
void populate_default(Transaction& tx) { populate(tx, json::parse(*builtin("demo"))); }

std::string missing_machine() {
  return "no machine at " + machine_directory().string() + " (create one with: velmora-sim init)";
}

std::string read_only_machine(const std::string& reason) {
  return "the machine at " + machine_directory().string() + " cannot be written (" + reason + ")";
}

}  // namespace detail

namespace {

// Every process writes the machine (its event log at least): the folder, the
// store and the store's journal files must all be writable.
std::optional<std::string> unwritable(const std::filesystem::path& directory) {
  // The check covers the directory, the store and its -wal and -shm files. Paths that do not exist
  // yet are skipped, so an empty directory passes. The first unwritable path yields the message.
  const auto store = directory / kStoreFile;
  for (const auto& path : {directory, store, std::filesystem::path(store.string() + "-wal"),
                           std::filesystem::path(store.string() + "-shm")}) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) continue;
    if (::access(path.c_str(), W_OK) != 0) return detail::read_only_machine(path.string() + ": " + std::strerror(errno));
  }
  return std::nullopt;
}

}  // namespace

std::filesystem::path machine_directory() {
  // A non-empty VELMORA_MACHINE wins; an empty value counts as unset.
  if (machine_named()) return std::getenv("VELMORA_MACHINE");
  std::filesystem::path state;
  // With only HOME=/home/u set, the machine is /home/u/.local/state/velmora/machine.
  if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg)
    state = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    state = std::filesystem::path(home) / ".local" / "state";
  else
    state = std::filesystem::temp_directory_path();
  return state / "velmora" / "machine";
}

bool machine_named() {
  const char* dir = std::getenv("VELMORA_MACHINE");
  return dir && *dir;
}

std::optional<std::string> machine_problem() {
  try {
    // The write check runs before ensure_machine, so no transaction is attempted on a machine this
    // user cannot write. Exceptions from either step become the one-line message.
    if (auto why = unwritable(machine_directory())) return why;
    ensure_machine();
    return std::nullopt;
  } catch (const std::exception& e) {
    return e.what();
  }
}

bool machine_exists() {
  const auto file = machine_directory() / kStoreFile;
  if (!std::filesystem::exists(file)) return false;
  sqlite3* db = nullptr;
  bool found = false;
  // The store is opened read-only, so a missing database is never created here. The busy timeout
  // waits up to 10 s for a writer.
  if (sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 10000);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM state WHERE name = 'initialised'", -1, &st, nullptr) == SQLITE_OK)
      found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
  }
  sqlite3_close_v2(db);
  return found;
}

std::vector<std::string> builtin_profiles() {
  std::vector<std::string> names;
  for (int i = 0; i < detail::kBuiltinProfileCount; ++i) names.emplace_back(detail::kBuiltinProfiles[i].first);
  return names;
}

std::optional<json> find_profile(const std::string& name_or_file) {
  // A built-in name shadows a file of the same name.
  if (auto text = builtin(name_or_file)) return json::parse(*text);
  std::ifstream in(name_or_file);
  if (!in) return std::nullopt;
  try {
    json profile = json::parse(in);
    if (!profile.is_object()) throw StoreError("profile " + name_or_file + " is not a JSON object");
    return profile;
  } catch (const json::exception& e) {
    // Only JSON parse errors are rewrapped; the not-an-object StoreError passes through unchanged.
    throw StoreError("profile " + name_or_file + " is not valid JSON: " + e.what());
  }
}

bool init_machine(const json& profile, bool force) {
  // With force set, an existing machine is replaced without this check.
  if (!force && machine_exists()) return false;
  detail::suppress_auto_create = true;
  try {
    Transaction tx;
    // The wipe runs in the same transaction as populate, so a failing profile rolls back to the
    // old machine.
    tx.exec(detail::kWipe);
    populate(tx, profile);
    tx.commit();
  } catch (const json::exception& e) {
    detail::suppress_auto_create = false;
    throw StoreError(std::string("bad profile: ") + e.what());
  } catch (...) {
    detail::suppress_auto_create = false;
    throw;
  }
  detail::suppress_auto_create = false;
  return true;
}

// Nothing is written here directly: the work is whatever beginning and committing a write
// transaction does.
void ensure_machine() { Transaction(Transaction::Mode::Write).commit(); }

json status() {
  Transaction tx(Transaction::Mode::Read);
  json out;
  out["directory"] = machine_directory().string();
  out["profile"] = tx.state("profile");
  out["os"] = tx.state("os");
  out["displays"] = tx.state("displays");
  out["drivers"] = tx.state("drivers");
  // The driver's held state appears only while it is installed.
  if (capfilt::installed()) out["capfilt"] = capfilt::held();
  out["installations"] = tx.state("installations");
  out["windows"] = json::array();
  auto st = tx.prepare("SELECT id, title, class FROM windows ORDER BY id");
  while (st.step()) out["windows"].push_back({{"id", st.column_int(0)}, {"title", st.column_text(1)}, {"class", st.column_text(2)}});
  out["devices"] = json::array();
  const auto tree = hardware::tree();
  for (const json& r : hardware::records()) {
    json d{{"id", r["id"]}, {"kind", r["kind"]}, {"bus", r["bus"]}, {"vid", r["vid"]}, {"pid", r["pid"]},
           {"attached", r["attached"]}, {"faults", r["faults"]}, {"nodes", json::array()}};
    if (r.contains("port")) d["port"] = r["port"];
    // Only records with a firmware object get a "firmware" summary.
    if (r.contains("firmware") && r["firmware"].is_object()) d["firmware"] = pct::describe(r["firmware"]);
    for (const auto& node : tree->nodes) {
      // The whole tree is scanned for each record, keeping the nodes whose device_id matches.
      if (node.device_id != r["id"]) continue;
      d["nodes"].push_back({{"instance_id", node.instance_id}, {"interface_path", node.interface_path},
                            {"pdo", node.pdo_name}, {"description", node.description},
                            {"present", node.present()}, {"disabled", node.disabled}, {"problem", node.problem}});
    }
    out["devices"].push_back(d);
  }
  out["last_event"] = last_event_seq();
  out["event_limit"] = event_limit();
  return out;
}

}  // namespace sim
