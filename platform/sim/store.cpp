// The SQLite connection of this process and the transaction frame around it.
#include "sim/store.h"

#include <sqlite3.h>

#include <filesystem>
#include <mutex>
#include <unordered_map>

#include "sim/machine.h"
#include "store_generation.h"
#include "store_schema.h"

namespace sim {
namespace {

// A statement prepared once per connection and lent to one user at a time:
// most transactions run the same few statements, and preparing one costs
// more than running it.
struct CachedStatement {
  // Prepared on the first use of its text and finalized only by close_locked, so it lives as long
  // as the connection.
  sqlite3_stmt* stmt = nullptr;
  // True while a Statement borrows stmt; the Statement's destructor resets the statement and
  // clears this flag.
  bool lent = false;
};

// One per process, reached through connection(). The mutex is recursive because a nested
// Transaction, or store_generation called inside one, locks it again on the same thread.
struct Connection {
  std::recursive_mutex mutex;
  sqlite3* db = nullptr;
  std::unordered_map<std::string, CachedStatement> statements;
  std::filesystem::path directory;
  bool initialised = false;  // known to hold a machine; skips the check per transaction
  TransactionCounts counts;
  std::int64_t opened = 0;      // connections opened so far
  std::int64_t rolled_back = 0;  // changing transactions undone; total_changes keeps counting their rows
  // total_changes at the outer BEGIN. roll_back compares against it, so undoing a transaction that
  // changed nothing is not counted.
  std::int64_t changes_at_begin = 0;
};

// ROLLBACK's result is ignored here. Example: begin at 40 total changes, two inserted rows make
// 42, and 42 ≠ 40 counts one rolled-back transaction.
void roll_back(Connection& c) {
  sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
  if (sqlite3_total_changes64(c.db) != c.changes_at_begin) ++c.rolled_back;
}

// Built on the first call; the function-local static makes that creation happen once even with
// several threads.
Connection& connection() {
  static Connection* c = new Connection;  // outlives static destructors of other modules
  return *c;
}

// Nesting depth of Transactions on this thread; only the step from 0 to 1 starts a SQL
// transaction.
thread_local int active_depth = 0;
// Keyed actions of this thread's outer transaction. They run after its COMMIT and are dropped when
// it ends without one.
thread_local std::vector<std::pair<std::string, std::function<void()>>> commit_actions;

// SQLITE_DONE and SQLITE_ROW pass as success, so this also wraps sqlite3_step results. Without a
// db, the message comes from the code alone.
void check(sqlite3* db, int rc, std::string_view what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
    throw StoreError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

void exec_sql(sqlite3* db, std::string_view sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db, std::string(sql).c_str(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    std::string text = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    throw StoreError("machine store: " + text);
  }
}

// The connection's statement of that text, prepared on first use.
CachedStatement& cached_statement(Connection& c, std::string_view sql) {
  // operator[] adds an empty entry on first use. If preparing fails, the entry keeps a null stmt
  // and the next call tries again.
  CachedStatement& cached = c.statements[std::string(sql)];
  if (!cached.stmt)
    check(c.db,
          sqlite3_prepare_v3(c.db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &cached.stmt,
                             nullptr),
          "prepare");
  return cached;
}

// Runs one statement of the connection's cache to its end.
void run_cached(Connection& c, std::string_view sql) {
  // Used for BEGIN and COMMIT. Rows are discarded, and the reset lets the same statement run
  // again.
  CachedStatement& cached = cached_statement(c, sql);
  int rc;
  while ((rc = sqlite3_step(cached.stmt)) == SQLITE_ROW) {
  }
  sqlite3_reset(cached.stmt);
  if (rc != SQLITE_DONE) throw StoreError(std::string("machine store: ") + sqlite3_errmsg(c.db));
}

// Statements are finalized before the close; sqlite3_close_v2 would otherwise leave the handle
// open until they were. Clearing directory and initialised makes the next open reopen and re-check
// the machine.
void close_locked(Connection& c) {
  for (auto& [sql, cached] : c.statements) sqlite3_finalize(cached.stmt);
  c.statements.clear();
  if (c.db) sqlite3_close_v2(c.db);
  c.db = nullptr;
  c.directory.clear();
  c.initialised = false;
}

// Opens (or reopens, when VELMORA_MACHINE moved) the store of the current machine.
sqlite3* open_locked(Connection& c) {
  const auto directory = machine_directory();
  // The same directory keeps the open connection and its prepared statements.
  if (c.db && c.directory == directory) return c.db;
  close_locked(c);
  const auto file = (directory / kStoreFile).string();
  // A machine that VELMORA_MACHINE names is created by init_machine only.
  if (machine_named() && !detail::suppress_auto_create && !std::filesystem::exists(file))
    throw StoreError(detail::missing_machine());
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  if (ec) throw StoreError("cannot create machine directory " + directory.string() + ": " + ec.message());
  sqlite3* db = nullptr;
  // FULLMUTEX serializes use of the handle inside SQLite as well.
  const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                                 nullptr);
  if (rc != SQLITE_OK) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    throw StoreError("cannot open machine store " + file + ": " + text);
  }
  // Another process's lock is waited on for up to 10000 ms before SQLITE_BUSY comes back.
  sqlite3_busy_timeout(db, 10000);
  try {
    // SQLite falls back to reading a store it may not write; every process writes.
    if (sqlite3_db_readonly(db, "main") == 1) throw StoreError(detail::read_only_machine(file + " is read-only"));
    // WAL lets readers go on while one writer works.
    exec_sql(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;");
    // Every statement is CREATE IF NOT EXISTS, so running the schema on each open leaves existing
    // tables alone.
    exec_sql(db, detail::kSchema);
  } catch (...) {
    sqlite3_close_v2(db);
    throw;
  }
  // c is set only after every step succeeded. The raised opened count changes store_generation
  // after a reopen.
  c.db = db;
  c.directory = directory;
  ++c.opened;
  return db;
}

}  // namespace

// The mutex is held from here to the destructor, nested or not. A nested Transaction leaves outer_
// false and its mode unused.
Transaction::Transaction(Mode mode) {
  Connection& c = connection();
  c.mutex.lock();
  if (active_depth++ > 0) return;
  outer_ = true;
  try {
    sqlite3* db = open_locked(c);
    c.changes_at_begin = sqlite3_total_changes64(db);
    // BEGIN IMMEDIATE takes the write lock at the start, so the busy timeout covers the wait for
    // it.
    run_cached(c, mode == Mode::Write ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED");
    ++(mode == Mode::Write ? c.counts.writes : c.counts.reads);
    if (!c.initialised && !detail::suppress_auto_create) {
      // The first outer transaction of a connection checks for a machine and fills the default one
      // inside this same transaction.
      if (!detail::initialised(*this)) {
        if (machine_named()) throw StoreError(detail::missing_machine());
        detail::populate_default(*this);
      }
      c.initialised = true;
    }
  } catch (...) {
    // The destructor does not run when a constructor throws, so depth and mutex are undone here.
    if (c.db && !sqlite3_get_autocommit(c.db)) roll_back(c);
    --active_depth;
    c.mutex.unlock();
    throw;
  }
}

// Only an outer, uncommitted transaction with a transaction still open in SQLite rolls back. A
// nested one only unwinds its lock.
Transaction::~Transaction() {
  Connection& c = connection();
  if (outer_ && !done_ && c.db && !sqlite3_get_autocommit(c.db)) roll_back(c);
  if (outer_) commit_actions.clear();
  --active_depth;
  c.mutex.unlock();
}

// A nested commit only marks itself done; its changes stand or fall with the outer transaction.
void Transaction::commit() {
  if (done_) return;
  done_ = true;
  if (!outer_) return;
  run_cached(connection(), "COMMIT");
  // The actions move to a local list first, so actions that call after_commit do not change the
  // list being walked.
  auto actions = std::move(commit_actions);
  commit_actions.clear();
  for (auto& [key, action] : actions) action();
}

sqlite3* Transaction::db() const { return connection().db; }

// The lent flag keeps two Statements from stepping one sqlite3_stmt. A nested use of the same text
// gets its own prepared copy instead.
Statement Transaction::prepare(std::string_view sql) {
  Connection& c = connection();
  CachedStatement& cached = cached_statement(c, sql);
  // A statement still lent out (a nested use of the same text) gets a copy of its own.
  if (cached.lent) return Statement(c.db, sql);
  cached.lent = true;
  return Statement(c.db, cached.stmt, &cached.lent);
}

void Transaction::exec(std::string_view sql) { exec_sql(db(), sql); }

// No row gives a null json. Stored text that is not JSON makes parse throw.
nlohmann::json Transaction::state(std::string_view name) {
  auto st = prepare("SELECT value FROM state WHERE name = ?");
  st.bind(1, name);
  if (!st.step()) return nlohmann::json();
  return nlohmann::json::parse(st.column_text(0));
}

void Transaction::set_state(std::string_view name, const nlohmann::json& value) {
  prepare("INSERT INTO state(name, value) VALUES(?, ?) ON CONFLICT(name) DO UPDATE SET value = excluded.value")
      .bind(1, name)
      .bind(2, value.dump())
      .run();
}

// The first call stores and returns `first`; later calls add one. Example: first=1 yields 1, 2, 3.
std::int64_t Transaction::next_counter(std::string_view name, std::int64_t first) {
  auto st = prepare(
      "INSERT INTO counters(name, value) VALUES(?, ?) ON CONFLICT(name) DO UPDATE SET value = value + 1 "
      "RETURNING value");
  st.bind(1, name).bind(2, first);
  st.step();
  return st.column_int(0);
}

// Keyed per thread: the first action under a key wins, and later ones with that key are dropped.
void Transaction::after_commit(std::string_view key, std::function<void()> action) {
  for (const auto& pending : commit_actions)
    if (pending.first == key) return;
  commit_actions.emplace_back(std::string(key), std::move(action));
}

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  check(db_, sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr), "prepare");
}

Statement::Statement(sqlite3* db, sqlite3_stmt* cached, bool* lent) : db_(db), stmt_(cached), lent_(lent) {}

// A borrowed statement is reset and its bindings cleared, so the next borrower starts clean. A
// moved-from Statement has a null stmt_ and does nothing.
Statement::~Statement() {
  if (!stmt_) return;
  if (!lent_) {
    sqlite3_finalize(stmt_);
    return;
  }
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
  *lent_ = false;
}

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_), lent_(other.lent_) {
  other.stmt_ = nullptr;
}

Statement& Statement::bind(int index, std::int64_t value) {
  check(db_, sqlite3_bind_int64(stmt_, index, value), "bind");
  return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
  // An empty view may carry no pointer at all, which SQLite would bind as NULL.
  check(db_, sqlite3_bind_text(stmt_, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT),
        "bind");
  return *this;
}

Statement& Statement::bind_blob(int index, const std::vector<std::uint8_t>& bytes) {
  // An empty vector's data() may be null, which SQLite would bind as NULL, not as a zero-length blob.
  check(db_,
        bytes.empty() ? sqlite3_bind_zeroblob(stmt_, index, 0)
                      : sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT),
        "bind");
  return *this;
}

// True for a row and false at the end; any other code throws.
bool Statement::step() {
  const int rc = sqlite3_step(stmt_);
  check(db_, rc, "step");
  return rc == SQLITE_ROW;
}

void Statement::run() {
  while (step()) {
  }
}

// A NULL column reads as 0.
std::int64_t Statement::column_int(int index) const { return sqlite3_column_int64(stmt_, index); }

std::string Statement::column_text(int index) const {
  const auto* text = sqlite3_column_text(stmt_, index);
  // The text is fetched before its byte count, the order SQLite requires. NULL comes back as an
  // empty string; column_null tells the two apart.
  return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt_, index)) : std::string();
}

std::vector<std::uint8_t> Statement::column_blob(int index) const {
  const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, index));
  // A zero-length blob also gives a null pointer, and both cases return an empty vector.
  return data ? std::vector<std::uint8_t>(data, data + sqlite3_column_bytes(stmt_, index)) : std::vector<std::uint8_t>();
}

bool Statement::column_null(int index) const { return sqlite3_column_type(stmt_, index) == SQLITE_NULL; }

TransactionCounts transaction_counts() {
  Connection& c = connection();
  std::lock_guard lock(c.mutex);
  return c.counts;
}

StoreGeneration store_generation() {
  Connection& c = connection();
  std::lock_guard lock(c.mutex);
  // Opens the store if it is closed, so this can throw StoreError.
  sqlite3* db = open_locked(c);
  const CachedStatement& cached = cached_statement(c, "PRAGMA data_version");
  const int rc = sqlite3_step(cached.stmt);
  const std::int64_t version = rc == SQLITE_ROW ? sqlite3_column_int64(cached.stmt, 0) : -1;
  // The statement is reset before check can throw, so it stays reusable.
  sqlite3_reset(cached.stmt);
  check(db, rc, "data_version");
  return {c.opened, version, sqlite3_total_changes64(db), c.rolled_back};
}

void close_store() {
  Connection& c = connection();
  std::lock_guard lock(c.mutex);
  // The next Transaction or store_generation reopens the store.
  close_locked(c);
}

}  // namespace sim
