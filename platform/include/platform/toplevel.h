// Top-level windows of other programs, found by title or class, and messages to them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace platform::toplevel {

inline constexpr std::uint32_t kUserMessage = 0x400;  // WM_USER
inline constexpr std::uint32_t kDestroy = 0x0002;     // WM_DESTROY
inline constexpr std::uint32_t kClose = 0x0010;       // WM_CLOSE

struct Window {
  std::uint64_t id = 0;
  bool valid() const { return id != 0; }
};

Window find_by_title(const std::string& title);
Window find_by_class(const std::string& class_name);
// Synchronous send; nullopt when the window does not exist.
std::optional<std::intptr_t> send(Window window, std::uint32_t message, std::uintptr_t wparam = 0,
                                  std::intptr_t lparam = 0);
bool post(Window window, std::uint32_t message, std::uintptr_t wparam = 0, std::intptr_t lparam = 0);

}  // namespace platform::toplevel
