// The message loop's shared state: the window registry, the posted-message
// queue, cross-thread calls and timers.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "ui/window.h"

namespace ui::detail {

Window::Handle Register(Window& window);
void Unregister(Window::Handle handle);
Window* Find(Window::Handle handle);

void Post(Window::Handle handle, unsigned msg, WParam wparam, LParam lparam);
void StartTimer(Window::Handle handle, int id, unsigned period_ms);
void StopTimer(Window::Handle handle, int id);
void StopAllTimers(Window::Handle handle);
bool HasTimer(Window::Handle handle, int id);
std::optional<std::uint64_t> NextTimerDue();

Window::Handle FocusHandle();
void SetFocusHandle(Window::Handle handle);

// From another thread: runs `task` on the GUI thread and returns true; on the
// GUI thread returns false so the caller goes on itself.
bool OffGuiThread(const std::function<void()>& task);
// Runs `task` on the GUI thread without waiting for it (at once when there).
void PostTask(std::function<void()> task);

}  // namespace ui::detail
