// Private to the store: the schema and the hooks that create a machine on first use.
#pragma once
#include <string>
#include <string_view>

namespace sim {
class Transaction;
}

namespace sim::detail {

inline constexpr std::string_view kSchema = R"sql(
CREATE TABLE IF NOT EXISTS state(name TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS counters(name TEXT PRIMARY KEY, value INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS events(seq INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL, target TEXT NOT NULL,
                                  payload TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS reg_keys(lower TEXT PRIMARY KEY, path TEXT NOT NULL, denied INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS reg_values(key TEXT NOT NULL, lower TEXT NOT NULL, name TEXT NOT NULL, type INTEGER NOT NULL,
                                      data BLOB NOT NULL, PRIMARY KEY(key, lower));
CREATE TABLE IF NOT EXISTS devices(id TEXT PRIMARY KEY, ord INTEGER NOT NULL, version INTEGER NOT NULL,
                                   record TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS windows(id INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT NOT NULL, class TEXT NOT NULL,
                                   owner TEXT NOT NULL DEFAULT '');
CREATE TABLE IF NOT EXISTS touches(seq INTEGER PRIMARY KEY AUTOINCREMENT, path TEXT NOT NULL);
)sql";

// Tables a re-initialisation empties (counters restart with the machine).
inline constexpr std::string_view kWipe =
    "DELETE FROM state; DELETE FROM counters; DELETE FROM events; DELETE FROM reg_keys; DELETE FROM reg_values; "
    "DELETE FROM devices; DELETE FROM windows; DELETE FROM touches; DELETE FROM sqlite_sequence;";

// Set while init_machine builds a machine, so that opening the store does not
// first fill it from the demo profile.
extern thread_local bool suppress_auto_create;
bool initialised(Transaction& tx);
void populate_default(Transaction& tx);
// The one-line errors for a machine that is not there or cannot be written.
std::string missing_machine();
std::string read_only_machine(const std::string& reason);

}  // namespace sim::detail
