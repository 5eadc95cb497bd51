// The event log table and the hex form of its payloads.
#include "sim/events.h"

#include "sim/store.h"

namespace sim {

namespace {

// The machine's limit as SQL, so that an append needs no statement of its own to learn it.
const std::string& limit_sql() {
  // Built once. The limit is read inside the SQL itself and falls back to kDefaultEventLimit when
  // the state has no event_limit row.
  static const std::string sql = "IFNULL((SELECT CAST(value AS INTEGER) FROM state WHERE name = 'event_limit'), " +
                                 std::to_string(kDefaultEventLimit) + ")";
  return sql;
}

// Returns the first column of the first row; it is used only with aggregate queries that always
// yield one row.
std::int64_t single_number(std::string_view sql) {
  Transaction tx(Transaction::Mode::Read);
  auto st = tx.prepare(sql);
  st.step();
  return st.column_int(0);
}

}  // namespace

// Insert and trim share one transaction. With a limit of 1000 and a new seq of 1500, rows with seq
// <= 500 are deleted, leaving 501 to 1500.
std::int64_t append_event(std::string_view kind, std::string_view target, std::string_view payload) {
  static const std::string kDropOldest = "DELETE FROM events WHERE seq <= ? - " + limit_sql();
  Transaction tx;
  auto st = tx.prepare("INSERT INTO events(kind, target, payload) VALUES(?, ?, ?) RETURNING seq");
  st.bind(1, kind).bind(2, target).bind(3, payload);
  st.step();
  const std::int64_t seq = st.column_int(0);
  st.run();
  tx.prepare(kDropOldest).bind(1, seq).run();
  tx.commit();
  return seq;
}

void for_each_event_since(std::int64_t since, std::string_view kind, const std::function<void(const Event&)>& each) {
  Transaction tx(Transaction::Mode::Read);
  // An empty kind matches every kind. Because seq must be strictly greater than since, passing the
  // last seq already seen resumes just after it.
  auto st = tx.prepare("SELECT seq, kind, target, payload FROM events WHERE seq > ? AND (? = '' OR kind = ?) ORDER BY seq");
  st.bind(1, since).bind(2, kind).bind(3, kind);
  while (st.step()) each({st.column_int(0), st.column_text(1), st.column_text(2), st.column_text(3)});
}

std::vector<Event> events_since(std::int64_t since, std::string_view kind) {
  std::vector<Event> out;
  for_each_event_since(since, kind, [&](const Event& e) { out.push_back(e); });
  return out;
}

// Returns 0 when the table is empty; first_event_seq does the same.
std::int64_t last_event_seq() { return single_number("SELECT IFNULL(MAX(seq), 0) FROM events"); }

std::int64_t first_event_seq() { return single_number("SELECT IFNULL(MIN(seq), 0) FROM events"); }

std::int64_t event_limit() { return single_number("SELECT " + limit_sql()); }

// Seq 7, kind "pnp", target "root" and payload "reenumerate" give "7 pnp root reenumerate". An
// empty payload adds no trailing space.
std::string format_event(const Event& event) {
  std::string line = std::to_string(event.seq) + " " + event.kind + " " + event.target;
  if (!event.payload.empty()) line += " " + event.payload;
  return line;
}

// Writes upper-case digit pairs separated by single spaces, so {0x0A, 0xFF} becomes "0A FF"; no
// bytes give "".
std::string hex_bytes(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 3);
  for (std::uint8_t b : bytes) {
    if (!out.empty()) out.push_back(' ');
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

// Digits must come in adjacent pairs, and spaces, tabs or newlines may only fall between pairs. So
// "0a ff" and "0aff" both give {0x0A, 0xFF}, while "0 a" and "0a f" fail. On failure, out is left
// untouched.
bool parse_hex(std::string_view text, std::vector<std::uint8_t>& out) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::vector<std::uint8_t> bytes;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == '\t' || text[i] == '\n') {
      ++i;
      continue;
    }
    if (i + 1 >= text.size()) return false;
    const int high = digit(text[i]), low = digit(text[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    i += 2;
  }
  out = std::move(bytes);
  return true;
}

}  // namespace sim
