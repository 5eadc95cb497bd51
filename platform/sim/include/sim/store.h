// The machine store: one SQLite database in the machine directory, shared by
// every process that points at the machine. All access goes through a
// Transaction; a Transaction opened while another is active on the same thread
// joins it, so helpers compose into one atomic change.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;
struct sqlite3_stmt;

namespace sim {

// Thrown inside the simulated backend only; the platform functions turn it into
// their failure value, velmora-sim into one line on stderr.
struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Statement;

class Transaction {
 public:
  enum class Mode { Read, Write };
  explicit Transaction(Mode mode = Mode::Write);
  ~Transaction();  // rolls back unless committed
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void commit();
  Statement prepare(std::string_view sql);
  void exec(std::string_view sql);
  sqlite3* db() const;

  // Machine-wide JSON documents ("os", "displays", "input", "drivers", ...).
  nlohmann::json state(std::string_view name);
  void set_state(std::string_view name, const nlohmann::json& value);
  // Next value of a named machine-wide counter (starts at `first`).
  std::int64_t next_counter(std::string_view name, std::int64_t first);
  // Runs `action` once the outermost transaction of this thread has committed,
  // once per key however often it is asked; dropped when it rolls back.
  void after_commit(std::string_view key, std::function<void()> action);

 private:
  bool outer_ = false;
  bool done_ = false;
};

// A prepared statement with positional binds (1-based) and row stepping.
class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  // Lends a statement of the connection's cache; `lent` is cleared when done.
  Statement(sqlite3* db, sqlite3_stmt* cached, bool* lent);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement(const Statement&) = delete;

  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, std::string_view text);
  Statement& bind_blob(int index, const std::vector<std::uint8_t>& bytes);
  bool step();  // true while a row is available
  void run();   // steps to the end
  std::int64_t column_int(int index) const;
  std::string column_text(int index) const;
  std::vector<std::uint8_t> column_blob(int index) const;
  bool column_null(int index) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  bool* lent_ = nullptr;  // set when the statement belongs to the cache
};

// Database file name inside the machine directory.
inline constexpr std::string_view kStoreFile = "machine.db";

// Transactions this process has begun on the store (joined ones not counted).
struct TransactionCounts {
  std::int64_t reads = 0;
  std::int64_t writes = 0;
};
TransactionCounts transaction_counts();

// Drops this process's connection (the next transaction reopens it, following
// VELMORA_MACHINE). The store reopens by itself when VELMORA_MACHINE changes.
void close_store();

}  // namespace sim
