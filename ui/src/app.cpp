/*
 * Runs the message box, file dialog and popup menu requests through the backend inside
 * RunOnGuiThread, each writing its result into a local captured by reference and returned once the
 * call comes back. It also keeps the application name and a counter of nested wait-cursor
 * requests; only the first Begin and the matching last End post a task telling the backend to show
 * or hide the cursor.
 */
#include "ui/app.h"

#include "loop.h"

#include <atomic>

#include "ui/backend.h"
#include "ui/dialog.h"
#include "ui/window.h"

namespace ui {

namespace {
std::wstring g_app_name;
std::atomic<int> g_wait_cursor{0};
}  // namespace

void SetAppName(std::wstring name) { g_app_name = std::move(name); }
const std::wstring& AppName() { return g_app_name; }

int MessageBox(Window* owner, const std::wstring& text, const std::wstring& caption, unsigned type) {
  int answer = IDOK;
  RunOnGuiThread([&] { answer = CurrentBackend().MessageBox(owner, MessageBoxRequest{text, caption, type}); });
  return answer;
}

MessageBoxIcon IconOf(unsigned type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return MessageBoxIcon::Error;
    case MB_ICONQUESTION: return MessageBoxIcon::Question;
    case MB_ICONEXCLAMATION: return MessageBoxIcon::Warning;
    case MB_ICONASTERISK: return MessageBoxIcon::Information;
    default: return MessageBoxIcon::None;
  }
}

std::optional<std::wstring> FileDialog(Window* owner, const FileDialogRequest& request) {
  std::optional<std::wstring> path;
  RunOnGuiThread([&] { path = CurrentBackend().FileDialog(owner, request); });
  return path;
}

// Splits on '|' into alternating description and pattern parts. "Text|*.txt|All|*.*|" gives two
// pairs, and the trailing bar adds no empty part. "A|*.a||*.b" stops at the empty description and
// gives one pair. An odd part with no partner is dropped.
std::vector<std::pair<std::wstring, std::wstring>> ParseFilter(const std::wstring& filter) {
  std::vector<std::wstring> parts;
  std::size_t start = 0;
  for (std::size_t bar; (bar = filter.find(L'|', start)) != std::wstring::npos; start = bar + 1)
    parts.push_back(filter.substr(start, bar - start));
  if (start < filter.size()) parts.push_back(filter.substr(start));
  std::vector<std::pair<std::wstring, std::wstring>> pairs;
  for (std::size_t i = 0; i + 1 < parts.size() && !parts[i].empty(); i += 2) pairs.emplace_back(parts[i], parts[i + 1]);
  return pairs;
}

int TrackPopupMenu(const std::vector<MenuItem>& items, Point screen, Window& owner) {
  int chosen = 0;
  RunOnGuiThread([&] { chosen = CurrentBackend().TrackPopupMenu(items, screen, owner); });
  // Zero means the menu was dismissed. Any other id reaches the owner as a command with code 0.
  if (chosen != 0) owner.Command(chosen, 0);
  return chosen;
}

void BeginWaitCursor() {
  // Only the 0-to-1 step posts. Nested calls just count.
  if (g_wait_cursor++ == 0) detail::PostTask([] { CurrentBackend().WaitCursorChanged(true); });
}

void EndWaitCursor() {
  int before = g_wait_cursor.load();
  // A failed exchange reloads `before` and retries. At zero the count is left alone, so an
  // unmatched End posts nothing.
  while (before > 0 && !g_wait_cursor.compare_exchange_weak(before, before - 1)) {
  }
  // Only the call that took the count from 1 to 0 restores the cursor.
  if (before == 1) detail::PostTask([] { CurrentBackend().WaitCursorChanged(false); });
}

bool WaitCursorShown() { return g_wait_cursor.load() > 0; }

}  // namespace ui
