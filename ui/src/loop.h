// The message loop's shared state: the window registry, the posted-message
// queue, cross-thread calls and timers.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "ui/window.h"

namespace ui::detail {

// Registering the first top-level window on a machine starts listening for its
// change notices.
Window::Handle Register(Window& window);
void Unregister(Window::Handle handle);
Window* Find(Window::Handle handle);
bool IsTopLevel(const Window& window);
std::vector<Window::Handle> TopLevelHandles();

void Post(Window::Handle handle, unsigned msg, WParam wparam, LParam lparam);
void StartTimer(Window::Handle handle, int id, unsigned period_ms);
void StopTimer(Window::Handle handle, int id);
void StopAllTimers(Window::Handle handle);
bool HasTimer(Window::Handle handle, int id);
std::optional<std::uint64_t> NextTimerDue();

Window::Handle FocusHandle();
void SetFocusHandle(Window::Handle handle);
// The dialog manager's part of a focus change (dialog_manager.cpp).
void FollowFocus(Window* before, Window& now);

// From another thread: runs `task` on the GUI thread and returns true; on the
// GUI thread returns false so the caller goes on itself.
bool OffGuiThread(const std::function<void()>& task);
// Runs `task` on the GUI thread without waiting for it (at once when there).
void PostTask(std::function<void()> task);

// Change notices (notices.cpp): listening follows the process's machine;
// delivery sends what arrived to every top-level window, true when any did.
void ListenForNotices();
bool DeliverNotices();

}  // namespace ui::detail
