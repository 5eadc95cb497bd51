// Velmora.exe as a user starts it, seen through Windows: its process, its
// windows and their texts, for the tests that drive the program from outside.
#pragma once
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace program_windows {

constexpr DWORD kPatienceMs = 60000;
constexpr DWORD kPollMs = 100;

// The build folder: the tests run from its tests\ folder, the programs from bin\.
std::filesystem::path BuildFolder();

// A started Velmora.exe; one still running when the test ends is stopped.
class Program {
 public:
  // Output goes to `output` when it is not empty.
  explicit Program(const std::filesystem::path& output = {});
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool started() const { return process_ != nullptr; }
  DWORD id() const { return id_; }

  // The exit code, or nullopt when it is still running after the wait.
  std::optional<DWORD> Wait(DWORD ms = kPatienceMs) const;

 private:
  HANDLE process_ = nullptr;
  HANDLE output_ = INVALID_HANDLE_VALUE;
  DWORD id_ = 0;
};

std::wstring TextOf(HWND window);
std::wstring ClassOf(HWND window);

// The visible top-level window of the process with this title; nullptr after the wait.
HWND WaitForWindow(DWORD process, const std::wstring& title);

struct Child {
  std::wstring class_name;
  std::wstring text;
  HWND handle;
};

// Visible children at any depth, in the system's order.
std::vector<Child> VisibleChildren(HWND parent);

// A list view's first-column texts. The control lives in another process, so
// the request and its answer are placed in that process's memory.
std::vector<std::wstring> ListRows(HWND list, DWORD process);

// A left click with the mouse on a list view's row; false when it cannot be made.
bool ClickListRow(HWND list, DWORD process, int row);

// Windows always has a desktop; Wine's needs an X display.
bool UnderWineWithoutDisplay();

}  // namespace program_windows
