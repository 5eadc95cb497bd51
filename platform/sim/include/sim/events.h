// The machine's event log: every exchange with simulated hardware and every
// effect on the outside, one event a line: <seq> <kind> <target> <payload>.
// The log keeps the newest events only, as many as the machine's limit says;
// sequence numbers go on from the dropped ones.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct Event {
  std::int64_t seq = 0;
  std::string kind;     // set_feature, get_feature, indexed_string, control, message, process, batch, devcon, registry
  std::string target;   // device id, window title, key path, program ...
  std::string payload;  // bytes as upper-case hex pairs, or the kind's own text
};

// Events a machine keeps unless its profile's "event_limit" says otherwise
// (about 17 MB of store).
inline constexpr std::int64_t kDefaultEventLimit = 100'000;

// Appends an event (inside the caller's transaction when one is active) and
// drops the oldest one beyond the machine's limit.
std::int64_t append_event(std::string_view kind, std::string_view target, std::string_view payload);
// Events with seq > since, in order; kind empty for every kind.
std::vector<Event> events_since(std::int64_t since, std::string_view kind = {});
// The same one event at a time, without holding the log in memory.
void for_each_event_since(std::int64_t since, std::string_view kind, const std::function<void(const Event&)>& each);
std::int64_t last_event_seq();
// The oldest event kept (events before it were dropped); 0 for an empty log.
std::int64_t first_event_seq();
std::int64_t event_limit();
std::string format_event(const Event& event);

// "08 91 02 00" from bytes, and back; parse_hex accepts any whitespace between
// pairs and fails (nullopt-like: false) on anything else.
std::string hex_bytes(std::span<const std::uint8_t> bytes);
bool parse_hex(std::string_view text, std::vector<std::uint8_t>& out);

}  // namespace sim
