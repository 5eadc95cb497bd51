// A real X desktop for one test process: its own Xvfb display (chosen by
// Xvfb itself, so tests run side by side) with the openbox window manager,
// the built programs started on it as child processes, and real input
// through xdotool (XTest). Waits poll the real processes, bounded.
#pragma once
#include <sys/types.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace x_desktop {

// Why this machine cannot run the desktop (a tool missing), if it cannot.
std::optional<std::string> MissingTool();

// Polls `done` until it holds or `limit` passes; true when it held.
bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

// A program's output (stdout) of a command line, run with the display set.
std::string Run(const std::vector<std::string>& argv, const std::string& display);

class Program {
 public:
  Program(const std::string& path, const std::vector<std::string>& environment);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program();  // kills it if it still runs

  pid_t Pid() const { return pid_; }
  bool Started() const { return pid_ > 0; }
  // Waits up to `limit` for it to end; its exit code, or nullopt while it still runs.
  std::optional<int> WaitForExit(std::chrono::milliseconds limit);

 private:
  pid_t pid_ = -1;
  std::optional<int> exit_code_;
};

class Desktop {
 public:
  // Starts Xvfb and openbox; Failed() says why when they did not come up.
  Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;
  ~Desktop();

  const std::optional<std::string>& Failed() const { return failure_; }
  const std::string& Display() const { return display_; }

  // A program started on this display, with extra `NAME=value` settings.
  std::unique_ptr<Program> Start(const std::string& path, std::vector<std::string> environment) const;

  // The visible top-level windows of a process, and a window's title.
  std::vector<std::string> VisibleWindows(pid_t pid) const;
  std::string WindowName(const std::string& window) const;
  // The visible top-level window of a process with this title, once openbox has
  // framed it; empty when none came within the limit.
  std::string WaitForWindow(pid_t pid, const std::string& title, std::chrono::milliseconds limit) const;
  // Raises the window and gives it the keyboard.
  void Activate(const std::string& window) const;
  // Keys as xdotool names them ("Tab", "Return", "alt+F4"), typed into the focused window.
  void Keys(const std::vector<std::string>& keys) const;
  // Text typed into the focused window, character by character.
  void Type(const std::string& text) const;
  // A left click at a point of the screen.
  void ClickAt(int x, int y) const;
  // A left click on the close box of openbox's frame around the window.
  bool ClickCloseBox(const std::string& window) const;
  // The window manager closes the window (_NET_CLOSE_WINDOW), as its menu does.
  void CloseByWindowManager(const std::string& window) const;
  // Allowed actions openbox lists for the window (_NET_WM_ACTION_*), without the prefix.
  std::vector<std::string> AllowedActions(const std::string& window) const;
  // Where the window shows a selection: the rows (in its left third) that
  // the selection colour fills across, as {left, top, right, bottom} in the
  // window; nullopt when there is none.
  std::optional<std::array<int, 4>> SelectedRow(const std::string& window) const;
  // A left click at a point of the window.
  void ClickIn(const std::string& window, int x, int y) const;
  // The window's width and height, without openbox's frame.
  std::array<int, 2> Size(const std::string& window) const;
  // Whether the window has openbox's title bar (its frame's top extent is more than a border).
  bool HasTitleBar(const std::string& window) const;

 private:
  std::string display_;
  pid_t xvfb_ = -1, openbox_ = -1;
  std::optional<std::string> failure_;
};

}  // namespace x_desktop
