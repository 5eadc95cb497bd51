/*
 * Runs the GUI message loop over one process-wide LoopState: windows by handle, queues of posted
 * messages and cross-thread tasks, timers, the focus handle, the GUI thread's id and the backend.
 * Only posted and tasks are under the mutex, because Post, PostTask and RunOnGuiThread may be
 * called from other threads; the registry, timers and focus have no lock. Each Pump pass drains
 * tasks, change notices and posted messages, and only when none of them did work runs due timers,
 * then paints, restarting whenever a stage did something; ShowChanges follows the last pass.
 * RunUntil alternates pumping with the backend's WaitForEvents, bounded by the next timer's due
 * time.
 */
#include "loop.h"

#include <algorithm>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include "platform/os.h"
#include "ui/app.h"
#include "ui/backend.h"

namespace ui {

std::unique_ptr<Backend> MakeHeadlessBackend();

namespace {

struct Posted {
  Window::Handle handle;
  unsigned msg;
  WParam wparam;
  LParam lparam;
};

struct Timer {
  Window::Handle handle;
  int id;
  unsigned period;
  std::uint64_t due;
};

struct LoopState {
  std::mutex mutex;  // guards posted and tasks
  std::deque<Posted> posted;
  std::deque<std::packaged_task<void()>> tasks;
  std::map<Window::Handle, Window*> windows;
  std::vector<Timer> timers;
  // Handles count up from 1 and are not reused; 0 stands for no window, as in focus.
  Window::Handle next_handle = 1;
  Window::Handle focus = 0;
  // Set when the state is first touched; UseBackend rebinds it to the thread that installs the
  // backend.
  std::thread::id gui_thread = std::this_thread::get_id();
  std::unique_ptr<Backend> backend;
  bool quit = false;
  int quit_code = 0;
};

LoopState& S() {
  static LoopState state;
  return state;
}

bool RunTasks() {
  bool did = false;
  for (;;) {
    std::packaged_task<void()> task;
    {
      std::lock_guard lock(S().mutex);
      if (S().tasks.empty()) return did;
      task = std::move(S().tasks.front());
      S().tasks.pop_front();
    }
    // Runs outside the lock, so a task may queue further tasks or post; tasks queued meanwhile run
    // in this same call.
    task();
    did = true;
  }
}

// `stop` says when the loop's caller is done: a modal loop whose dialog has
// ended dispatches nothing more, as Windows' ends after the message that ended it.
using Stop = std::function<bool()>;

bool RunPosted(const Stop& stop) {
  bool did = false;
  while (!stop()) {
    Posted p;
    {
      std::lock_guard lock(S().mutex);
      if (S().posted.empty()) return did;
      p = S().posted.front();
      S().posted.pop_front();
    }
    // Messages for windows no longer registered are dropped but still count as work.
    if (Window* w = detail::Find(p.handle)) w->WindowProc(p.msg, p.wparam, p.lparam);
    did = true;
  }
  return did;
}

// Each due timer fires once per pass, earliest first.
bool RunTimers(std::vector<std::pair<Window::Handle, int>>& fired, const Stop& stop) {
  // `fired` lives for one Pump call, so a timer due again, even with a 1 ms period, fires once per
  // call and cannot keep the pump from returning.
  std::uint64_t now = platform::os::now_ms();
  // Due timers are copied first because handlers may start or stop timers and change S().timers
  // during the loop.
  std::vector<Timer> due;
  for (const Timer& t : S().timers)
    if (t.due <= now && std::find(fired.begin(), fired.end(), std::pair{t.handle, t.id}) == fired.end())
      due.push_back(t);
  std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
  for (const Timer& t : due) {
    if (stop()) break;
    auto it = std::find_if(S().timers.begin(), S().timers.end(),
                           [&](const Timer& x) { return x.handle == t.handle && x.id == t.id; });
    if (it == S().timers.end() || it->due > now) continue;  // killed or restarted meanwhile
    // Rearms from now, not from the old due time, so a late timer does not fire repeatedly to
    // catch up. A period of 0 counts as 1 ms.
    it->due = now + std::max(1u, it->period);
    fired.emplace_back(t.handle, t.id);
    if (Window* w = detail::Find(t.handle)) w->WindowProc(WM_TIMER, static_cast<WParam>(t.id), 0);
  }
  // True whenever something was due, even if all were skipped, which makes Pump take another pass.
  return !due.empty();
}

bool RunPaints() {
  if (!CurrentBackend().LoopPaints()) return false;
  bool did = false;
  // By handle: a paint may destroy other windows (a page rebuilding its controls).
  std::vector<Window::Handle> handles;
  for (const auto& entry : S().windows) handles.push_back(entry.first);
  for (Window::Handle h : handles) {
    Window* w = detail::Find(h);
    if (!w || !w->NeedsPaint() || !w->IsPaintable()) continue;
    CurrentBackend().PaintWindow(*w);
    did = true;
  }
  return did;
}

}  // namespace

namespace detail {

// Pop-ups owned by another window are top-level windows too.
bool IsTopLevel(const Window& window) { return !window.GetParent() || !(window.GetStyle() & style::WS_CHILD); }

Window::Handle Register(Window& window) {
  Window::Handle h = S().next_handle++;
  S().windows[h] = &window;
  // The first top-level window starts listening for change notices.
  if (IsTopLevel(window)) ListenForNotices();
  return h;
}

void Unregister(Window::Handle handle) {
  S().windows.erase(handle);
  // Timers and focus go with the window, so nothing later targets the dead handle.
  StopAllTimers(handle);
  if (S().focus == handle) S().focus = 0;
}

Window* Find(Window::Handle handle) {
  auto it = S().windows.find(handle);
  return it == S().windows.end() ? nullptr : it->second;
}

std::vector<Window::Handle> TopLevelHandles() {
  std::vector<Window::Handle> handles;
  for (const auto& [handle, window] : S().windows)
    if (IsTopLevel(*window)) handles.push_back(handle);
  return handles;
}

void Post(Window::Handle handle, unsigned msg, WParam wparam, LParam lparam) {
  {
    std::lock_guard lock(S().mutex);
    S().posted.push_back({handle, msg, wparam, lparam});
  }
  CurrentBackend().Wake();
}

void StartTimer(Window::Handle handle, int id, unsigned period_ms) {
  // Restarting an id replaces its old timer, so the first tick comes a full period after this
  // call.
  StopTimer(handle, id);
  S().timers.push_back({handle, id, period_ms, platform::os::now_ms() + period_ms});
}

void StopTimer(Window::Handle handle, int id) {
  std::erase_if(S().timers, [&](const Timer& t) { return t.handle == handle && t.id == id; });
}

void StopAllTimers(Window::Handle handle) {
  std::erase_if(S().timers, [&](const Timer& t) { return t.handle == handle; });
}

bool HasTimer(Window::Handle handle, int id) {
  return std::any_of(S().timers.begin(), S().timers.end(),
                     [&](const Timer& t) { return t.handle == handle && t.id == id; });
}

std::optional<std::uint64_t> NextTimerDue() {
  std::optional<std::uint64_t> next;
  for (const Timer& t : S().timers)
    if (!next || t.due < *next) next = t.due;
  return next;
}

Window::Handle FocusHandle() { return S().focus; }
void SetFocusHandle(Window::Handle handle) { S().focus = handle; }

bool OffGuiThread(const std::function<void()>& task) {
  if (OnGuiThread()) return false;
  RunOnGuiThread(task);
  return true;
}

void PostTask(std::function<void()> task) {
  if (OnGuiThread()) {
    task();
    return;
  }
  {
    std::lock_guard lock(S().mutex);
    // Queued tasks run at the start of the next Pump pass, before posted messages.
    S().tasks.emplace_back(std::move(task));
  }
  CurrentBackend().Wake();
}

}  // namespace detail

void UseBackend(std::unique_ptr<Backend> backend) {
  // Call on the thread that will run the loop, since that thread becomes the GUI thread.
  S().gui_thread = std::this_thread::get_id();
  S().backend = std::move(backend);
}

Backend& CurrentBackend() {
  // A headless backend is created on first use when none was installed.
  if (!S().backend) S().backend = MakeHeadlessBackend();
  return *S().backend;
}

bool OnGuiThread() { return std::this_thread::get_id() == S().gui_thread; }

void RunOnGuiThread(const std::function<void()>& task) {
  if (OnGuiThread()) {
    task();
    return;
  }
  std::packaged_task<void()> packaged(task);
  auto done = packaged.get_future();
  {
    std::lock_guard lock(S().mutex);
    S().tasks.push_back(std::move(packaged));
  }
  CurrentBackend().Wake();
  // The caller stays blocked until the GUI thread pumps tasks; an exception from the task is
  // rethrown here through the future.
  done.get();
}

namespace {

void Pump(const Stop& stop) {
  std::vector<std::pair<Window::Handle, int>> fired;
  while (!stop()) {
    bool did = RunTasks();
    did |= detail::DeliverNotices();
    did |= RunPosted(stop);
    if (did) continue;
    if (RunTimers(fired, stop)) continue;
    if (RunPaints()) continue;
    break;
  }
  CurrentBackend().ShowChanges();
}

}  // namespace

void PumpMessages() {
  // Handles everything pending now, then returns without waiting for events.
  Pump([] { return false; });
}

void RunUntil(const std::function<bool()>& done) {
  while (!done()) {
    Pump(done);
    if (done()) return;
    {
      std::lock_guard lock(S().mutex);
      // Work that arrived during the pump skips the wait. A false return from WaitForEvents ends
      // the loop.
      if (!S().tasks.empty() || !S().posted.empty()) continue;
    }
    if (!CurrentBackend().WaitForEvents(detail::NextTimerDue())) return;
  }
}

int RunMessageLoop() {
  // Cleared first, so a PostQuitMessage from an earlier loop does not end this one at once.
  S().quit = false;
  RunUntil([] { return S().quit; });
  return S().quit_code;
}

void PostQuitMessage(int code) {
  // Only sets the flags and wakes the backend; the running loop sees them at its next stop check.
  S().quit = true;
  S().quit_code = code;
  CurrentBackend().Wake();
}

}  // namespace ui
