// Top-level windows of other programs and messages to them.
#include <windows.h>

#include "platform/toplevel.h"
#include "wide_text.h"

namespace platform::toplevel {
namespace {

// A Window's id carries the HWND bits as an integer; handle_of and window_of convert back and
// forth between them.
HWND handle_of(Window window) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window.id)); }

Window window_of(HWND handle) { return Window{static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle))}; }

}  // namespace

// FindWindowW with a null class matches on the title alone.
Window find_by_title(const std::string& title) { return window_of(FindWindowW(nullptr, win32::wide(title).c_str())); }

Window find_by_class(const std::string& class_name) {
  return window_of(FindWindowW(win32::wide(class_name).c_str(), nullptr));
}

std::optional<std::intptr_t> send(Window window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
  // IsWindow gives nullopt for a window that is gone, so it is not mistaken for a zero reply.
  if (!window.valid() || !IsWindow(handle_of(window))) return std::nullopt;
  return SendMessageW(handle_of(window), message, wparam, lparam);
}

bool post(Window window, std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) {
  // Only valid() is checked here; PostMessageW reports a window that is gone by returning 0, which
  // becomes false.
  return window.valid() && PostMessageW(handle_of(window), message, wparam, lparam) != 0;
}

}  // namespace platform::toplevel
