// The event log table and the hex form of its payloads.
#include "sim/events.h"

#include "sim/store.h"

namespace sim {

std::int64_t append_event(std::string_view kind, std::string_view target, std::string_view payload) {
  Transaction tx;
  auto st = tx.prepare("INSERT INTO events(kind, target, payload) VALUES(?, ?, ?) RETURNING seq");
  st.bind(1, kind).bind(2, target).bind(3, payload);
  st.step();
  const std::int64_t seq = st.column_int(0);
  st.run();
  tx.commit();
  return seq;
}

std::vector<Event> events_since(std::int64_t since, std::string_view kind) {
  Transaction tx(Transaction::Mode::Read);
  auto st = tx.prepare("SELECT seq, kind, target, payload FROM events WHERE seq > ? AND (? = '' OR kind = ?) ORDER BY seq");
  st.bind(1, since).bind(2, kind).bind(3, kind);
  std::vector<Event> out;
  while (st.step()) out.push_back({st.column_int(0), st.column_text(1), st.column_text(2), st.column_text(3)});
  return out;
}

std::int64_t last_event_seq() {
  Transaction tx(Transaction::Mode::Read);
  auto st = tx.prepare("SELECT IFNULL(MAX(seq), 0) FROM events");
  st.step();
  return st.column_int(0);
}

std::string format_event(const Event& event) {
  std::string line = std::to_string(event.seq) + " " + event.kind + " " + event.target;
  if (!event.payload.empty()) line += " " + event.payload;
  return line;
}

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
