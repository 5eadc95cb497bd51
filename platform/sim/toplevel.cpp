// Top-level windows kept in the machine store; messages to them are logged.
#include "platform/toplevel.h"

#include <cstdio>

#include "resistive_model.h"
#include "sim/events.h"
#include "sim/store.h"
#include "sim/windows.h"

namespace sim::windows {

// step reads the returned id and run drains the rest before the commit. AUTOINCREMENT keeps ids of
// destroyed windows from coming back.
std::uint64_t create(std::string_view title, std::string_view class_name, std::string_view owner) {
  Transaction tx;
  auto st = tx.prepare("INSERT INTO windows(title, class, owner) VALUES(?, ?, ?) RETURNING id");
  st.bind(1, title).bind(2, class_name).bind(3, owner);
  st.step();
  const auto id = static_cast<std::uint64_t>(st.column_int(0));
  st.run();
  tx.commit();
  return id;
}

// Called from deliver, this joins deliver's open transaction as a nested one and commits with it.
bool destroy(std::uint64_t id) {
  Transaction tx;
  auto st = tx.prepare("DELETE FROM windows WHERE id = ? RETURNING id");
  st.bind(1, static_cast<std::int64_t>(id));
  const bool found = st.step();
  st.run();
  tx.commit();
  return found;
}

// No commit is needed; the destructor rolls back the read transaction.
bool exists(std::uint64_t id) {
  Transaction tx(Transaction::Mode::Read);
  auto st = tx.prepare("SELECT 1 FROM windows WHERE id = ?");
  st.bind(1, static_cast<std::int64_t>(id));
  return st.step();
}

}  // namespace sim::windows

namespace platform::toplevel {
namespace {

// The column is pasted into the SQL text, and callers pass only "title" or "class". The lowest id,
// so the oldest window, wins. Any store error gives an empty Window.
Window find(const char* column, const std::string& value) {
  try {
    sim::Transaction tx(sim::Transaction::Mode::Read);
    auto st = tx.prepare(std::string("SELECT id FROM windows WHERE ") + column + " = ? ORDER BY id LIMIT 1");
    st.bind(1, value);
    return st.step() ? Window{static_cast<std::uint64_t>(st.column_int(0))} : Window{};
  } catch (const std::exception&) {
    return {};
  }
}

// Logs the message at its window and ends the window on WM_CLOSE / WM_DESTROY.
bool deliver(Window window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
  try {
    sim::Transaction tx;
    auto st = tx.prepare("SELECT title FROM windows WHERE id = ?");
    st.bind(1, static_cast<std::int64_t>(window.id));
    // An unknown window returns false, and the transaction rolls back.
    if (!st.step()) return false;
    const std::string title = st.column_text(0);
    // Largest payload: 4+8 for msg, 8+16 for wparam, 8+16 for lparam, 60 characters in all, within
    // 96.
    char payload[96];
    std::snprintf(payload, sizeof payload, "msg=%04X wparam=%llX lparam=%llX", message,
                  static_cast<unsigned long long>(wparam), static_cast<unsigned long long>(lparam));
    sim::append_event("message", title, payload);
    sim::resistive::service_received(title, message);
    if (message == kClose || message == kDestroy) sim::windows::destroy(window.id);
    tx.commit();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

Window find_by_title(const std::string& title) { return find("title", title); }
Window find_by_class(const std::string& class_name) { return find("class", class_name); }

// A delivered message always yields 0; an unknown window or store error yields nullopt.
std::optional<std::intptr_t> send(Window window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
  if (!deliver(window, message, wparam, lparam)) return std::nullopt;
  return 0;
}

// Posting takes the same synchronous path as send and keeps only whether it was delivered.
bool post(Window window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
  return deliver(window, message, wparam, lparam);
}

}  // namespace platform::toplevel
