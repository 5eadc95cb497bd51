/*
 * Runs a private X desktop for tests. Desktop starts Xvfb, reads the display number Xvfb writes to
 * descriptor 3, then starts openbox and polls wmctrl until the manager answers. Most queries and
 * all input go through Run, which spawns an X tool with DISPLAY set and returns its stdout;
 * xwininfo and xprop text is parsed with regexes, while SelectedRow and Size talk to the server
 * through Xlib. Program wraps one spawned child, and Stop ends any child with SIGTERM, then
 * SIGKILL after five seconds; the destructor stops openbox before Xvfb.
 */
#include "x_desktop.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>

extern char** environ;

namespace x_desktop {

namespace {

using namespace std::chrono_literals;

// True when some non-empty PATH entry holds an executable named `tool`; an unset PATH gives false.
bool OnPath(const std::string& tool) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && ::access((std::filesystem::path(dir) / tool).c_str(), X_OK) == 0) return true;
  return false;
}

// The process's environment with `overrides` (NAME=value) in place of the same names.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& overrides) {
  std::vector<std::string> out;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // The name keeps its '=', so an override "PATHX=..." does not replace "PATH=...". An entry
    // without '=' gets an empty name, which every override starts with, so it is dropped whenever
    // there are overrides.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    if (std::none_of(overrides.begin(), overrides.end(), [&](const std::string& o) { return o.starts_with(name); }))
      out.push_back(entry);
  }
  // Overrides go last, in the order given; two overrides of one name are both kept.
  out.insert(out.end(), overrides.begin(), overrides.end());
  return out;
}

// The pointers point into `strings`, which must outlive them unchanged; the trailing null ends the
// argv or envp array.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Spawns `argv` (looked up on PATH) with `environment`; `actions` set up its descriptors.
pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> environment,
            const posix_spawn_file_actions_t* actions) {
  auto args = Pointers(argv);
  auto env = Pointers(environment);
  pid_t pid = -1;
  // On failure the child never ran and -1 is returned.
  if (::posix_spawnp(&pid, args[0], actions, nullptr, args.data(), env.data()) != 0) return -1;
  return pid;
}

// Does nothing for a pid that is not positive, and resets the pid to -1, so a second call is a
// no-op.
void Stop(pid_t& pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  int status = 0;
  // Reaps the child if it exits within five seconds of SIGTERM, checked every 20 ms; otherwise it
  // is killed and waited for.
  if (!PollUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 5s)) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  pid = -1;
}

struct Geometry {
  // x and y come from xwininfo's first "+x+y" pair, relative to the parent; screen_x and screen_y
  // from the second, absolute pair.
  int width = 0, height = 0, x = 0, y = 0;  // x, y: in the parent
  int screen_x = 0, screen_y = 0;
  std::string id;
};

// The windows `xwininfo -children` lists under `window`, and its parent's id.
std::vector<Geometry> Children(const std::string& window, const std::string& display, std::string* parent) {
  const std::string info = Run({"xwininfo", "-children", "-id", window}, display);
  static const std::regex parent_line(R"(Parent window id: (0x[0-9a-f]+))");
  // Captures id, width, height, relative x and y, then absolute x and y: "0x400005 ... 200x20+0+0
  // +100+50" gives 200 by 20 at 0,0 within the parent and 100,50 on the screen.
  static const std::regex child_line(R"((0x[0-9a-f]+) .*\s(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+(-?\d+)\+(-?\d+))");
  std::smatch m;
  // `*parent` is left untouched when no parent line is printed, so callers start it empty.
  if (parent && std::regex_search(info, m, parent_line)) *parent = m[1];
  std::vector<Geometry> out;
  std::stringstream lines(info);
  for (std::string line; std::getline(lines, line);)
    if (std::regex_search(line, m, child_line) && line.find("Parent window") == std::string::npos &&
        line.find("Window id") == std::string::npos)
      out.push_back({std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6]),
                     std::stoi(m[7]), m[1]});
  return out;
}

std::vector<int> Cardinals(const std::string& window, const std::string& property, const std::string& display) {
  const std::string text = Run({"xprop", "-id", window, property}, display);
  std::vector<int> out;
  const auto equals = text.find('=');
  // A missing property prints no '=', giving an empty list; atoi skips the space after each comma.
  if (equals == std::string::npos) return out;
  std::stringstream values(text.substr(equals + 1));
  for (std::string v; std::getline(values, v, ',');) out.push_back(std::atoi(v.c_str()));
  return out;
}

}  // namespace

std::optional<std::string> MissingTool() {
  // Reports only the first tool missing, in this order.
  for (const char* tool : {"Xvfb", "openbox", "xdotool", "wmctrl", "xwininfo", "xprop"})
    if (!OnPath(tool)) return std::string(tool) + " is not installed";
  return std::nullopt;
}

bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // `done` is checked before the deadline, so a zero limit still tries once.
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(20ms);
  }
}

std::string Run(const std::vector<std::string>& argv, const std::string& display) {
  int out[2];
  if (::pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's stdout goes into the pipe, its stderr to /dev/null, and it closes the pipe's read
  // end.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const pid_t pid = Spawn(argv, EnvironmentWith({"DISPLAY=" + display}), &actions);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  // Reaps the child so no zombie is left.
  if (pid > 0) ::waitpid(pid, &status, 0);
  return text;
}

Program::Program(const std::string& path, const std::vector<std::string>& environment) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only stdin is redirected; stdout and stderr are this process's.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_ = Spawn({path}, EnvironmentWith(environment), &actions);
  posix_spawn_file_actions_destroy(&actions);
}

Program::~Program() {
  // Once an exit code is recorded the pid has been reaped and must not be signalled.
  if (!exit_code_ && pid_ > 0) Stop(pid_);
}

std::optional<int> Program::WaitForExit(std::chrono::milliseconds limit) {
  // The exit code is cached, so later calls return it without waiting; a program that never
  // started gives nullopt.
  if (exit_code_ || pid_ <= 0) return exit_code_;
  int status = 0;
  if (PollUntil([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, limit))
    exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return exit_code_;
}

Desktop::Desktop() {
  if ((failure_ = MissingTool())) return;
  int fds[2];
  if (::pipe(fds) != 0) {
    failure_ = "no pipe for Xvfb's display number";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With -displayfd 3 Xvfb picks a free display itself and writes its number and a newline on
  // descriptor 3.
  posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  xvfb_ = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"},
                EnvironmentWith({}), &actions);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  std::string number;
  pollfd ready{fds[0], POLLIN, 0};
  char c = 0;
  while (::poll(&ready, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  ::close(fds[0]);
  if (xvfb_ <= 0 || number.empty()) {
    failure_ = "Xvfb did not start";
    return;
  }
  display_ = ":" + number;
  // Openbox with its system configuration only (Alt+F4 closes, the close box is at the title bar's right).
  const auto config = std::filesystem::temp_directory_path() / ("velmora-openbox-" + number);
  std::filesystem::create_directories(config);
  openbox_ = Spawn({"openbox"}, EnvironmentWith({"DISPLAY=" + display_, "XDG_CONFIG_HOME=" + config.string()}), nullptr);
  // wmctrl -m names the manager only once openbox has taken the screen.
  if (openbox_ <= 0 || !PollUntil([&] { return Run({"wmctrl", "-m"}, display_).find("Openbox") != std::string::npos; }, 10s))
    failure_ = "openbox did not start on " + display_;
}

Desktop::~Desktop() {
  Stop(openbox_);
  Stop(xvfb_);
}

std::unique_ptr<Program> Desktop::Start(const std::string& path, std::vector<std::string> environment) const {
  environment.push_back("DISPLAY=" + display_);
  // Forces Qt's X11 backend for the child.
  environment.push_back("QT_QPA_PLATFORM=xcb");
  return std::make_unique<Program>(path, environment);
}

std::vector<std::string> Desktop::VisibleWindows(pid_t pid) const {
  // xdotool prints decimal window ids separated by whitespace; no match gives an empty list.
  std::stringstream ids(Run({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)}, display_));
  std::vector<std::string> out;
  for (std::string id; ids >> id;) out.push_back(id);
  return out;
}

std::string Desktop::WindowName(const std::string& window) const {
  std::string name = Run({"xdotool", "getwindowname", window}, display_);
  if (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

std::string Desktop::WaitForWindow(pid_t pid, const std::string& title, std::chrono::milliseconds limit) const {
  std::string found;
  PollUntil(
      [&] {
        for (const std::string& id : VisibleWindows(pid)) {
          if (WindowName(id) != title) continue;
          std::string parent;
          // The parent id is collected only to see whether it is the root window.
          Children(id, display_, &parent);
          // Framed: openbox has reparented it.
          if (!parent.empty() && Run({"xwininfo", "-root"}, display_).find(parent) == std::string::npos) {
            found = id;
            return true;
          }
        }
        return false;
      },
      limit);
  // Empty when no framed window with this title appeared within the limit.
  return found;
}

void Desktop::Activate(const std::string& window) const { Run({"xdotool", "windowactivate", "--sync", window}, display_); }

void Desktop::Keys(const std::vector<std::string>& keys) const {
  std::vector<std::string> argv{"xdotool", "key", "--delay", "50"};
  argv.insert(argv.end(), keys.begin(), keys.end());
  Run(argv, display_);
}

void Desktop::Type(const std::string& text) const { Run({"xdotool", "type", "--delay", "50", text}, display_); }

void Desktop::ClickAt(int x, int y) const {
  Run({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"}, display_);
}

bool Desktop::ClickCloseBox(const std::string& window) const {
  std::string frame;
  // The client window's parent is openbox's frame.
  Children(window, display_, &frame);
  if (frame.empty()) return false;
  // The title bar is the frame's widest child along its top; the close box is its rightmost button.
  std::optional<Geometry> title;
  for (const Geometry& g : Children(frame, display_, nullptr))
    if (g.y <= 2 && g.height > 8 && (!title || g.width > title->width)) title = g;
  if (!title) return false;
  std::optional<Geometry> close;
  for (const Geometry& g : Children(title->id, display_, nullptr))
    if (g.width >= 8 && g.width <= 30 && g.height >= 8 && (!close || g.x > close->x)) close = g;
  if (!close) return false;
  // Clicks the button's centre in screen coordinates.
  ClickAt(close->screen_x + close->width / 2, close->screen_y + close->height / 2);
  return true;
}

void Desktop::CloseByWindowManager(const std::string& window) const { Run({"wmctrl", "-i", "-c", window}, display_); }

std::vector<std::string> Desktop::AllowedActions(const std::string& window) const {
  const std::string text = Run({"xprop", "-id", window, "_NET_WM_ALLOWED_ACTIONS"}, display_);
  std::vector<std::string> out;
  static const std::regex action(R"(_NET_WM_ACTION_([A-Z_]+))");
  // Each match yields the part after the prefix: "_NET_WM_ACTION_CLOSE" gives "CLOSE".
  for (auto it = std::sregex_iterator(text.begin(), text.end(), action); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1]);
  return out;
}

std::optional<std::array<int, 4>> Desktop::SelectedRow(const std::string& window) const {
  ::Display* x = XOpenDisplay(display_.c_str());
  if (!x) return std::nullopt;
  // Takes the decimal id form that xdotool prints.
  const ::Window id = std::stoul(window);
  XWindowAttributes attributes{};
  // Grabs the whole window at once; no image when the attributes cannot be read, and the loop
  // below then does nothing.
  XImage* image = XGetWindowAttributes(x, id, &attributes)
                      ? XGetImage(x, id, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap)
                      : nullptr;
  std::optional<std::array<int, 4>> row;
  // The style's selection is a strong blue; a row's icon has too few such pixels to count as a fill.
  const auto selection = [](unsigned long p) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    // Pixel 0x3070D0 has r 48, g 112, b 208: 208 exceeds both 128 and 142, so it counts.
    return b > r + 80 && b > g + 30;
  };
  for (int y = 0; image && y < attributes.height; ++y) {
    int count = 0, left = attributes.width, right = 0;
    for (int px = 0; px < attributes.width / 3; ++px)
      if (selection(XGetPixel(image, px, y))) ++count, left = std::min(left, px), right = std::max(right, px);
    // A row counts as filled with more than 60 selection pixels in its left third.
    const bool filled = count > 60;
    // The first filled row sets left and right; following rows only extend the bottom, and the
    // first unfilled row after them ends the scan.
    if (filled && !row) row = std::array<int, 4>{left, y, right, y};
    else if (filled && (*row)[3] == y - 1) (*row)[3] = y;
    else if (!filled && row) break;
  }
  if (image) XDestroyImage(image);
  XCloseDisplay(x);
  return row;
}

void Desktop::ClickIn(const std::string& window, int x, int y) const {
  // Coordinates are relative to the window, not the screen.
  Run({"xdotool", "mousemove", "--sync", "--window", window, std::to_string(x), std::to_string(y), "click", "1"},
      display_);
}

std::array<int, 2> Desktop::Size(const std::string& window) const {
  std::array<int, 2> size{0, 0};
  ::Display* x = XOpenDisplay(display_.c_str());
  if (!x) return size;
  XWindowAttributes attributes{};
  // The client window's own size, so openbox's frame is not included; zeros when the display or
  // attributes are unavailable.
  if (XGetWindowAttributes(x, std::stoul(window), &attributes)) size = {attributes.width, attributes.height};
  XCloseDisplay(x);
  return size;
}

bool Desktop::HasTitleBar(const std::string& window) const {
  const std::vector<int> extents = Cardinals(window, "_NET_FRAME_EXTENTS", display_);
  // The extents come as left, right, top, bottom: 1,1,22,1 is a title bar, 1,1,1,1 only a border.
  return extents.size() == 4 && extents[2] > extents[0] + 2;
}

}  // namespace x_desktop
