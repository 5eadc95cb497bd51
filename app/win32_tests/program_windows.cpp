#include "program_windows.h"

#include <commctrl.h>

#include <array>

#include "platform/os.h"
#include "platform/process.h"

namespace program_windows {

// The running executable's folder is tests\, and its parent is the build folder that holds bin\.
std::filesystem::path BuildFolder() { return platform::process::own_path().parent_path().parent_path(); }

Program::Program(const std::filesystem::path& output) {
  const std::wstring command = L"\"" + (BuildFolder() / L"bin" / L"Velmora.exe").wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // The file handle is made inheritable so the child can write to it; CreateProcessW passes
  // handles on only when an output file was given.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  if (!output.empty()) {
    // CREATE_ALWAYS truncates a file left by an earlier run, and FILE_SHARE_READ lets the test
    // read it while this handle is still open.
    output_ = CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = output_;
    // With STARTF_USESTDHANDLES all three handles come from startup, so the test's own stdin is
    // passed on unchanged.
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  }
  // CreateProcessW may write into its command line, so it gets a modifiable copy.
  std::wstring line = command;
  PROCESS_INFORMATION info{};
  // Run from another folder than its own: it finds what it ships with beside itself.
  if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, !output.empty(), 0, nullptr, BuildFolder().c_str(),
                     &startup, &info)) {
    // Only the process handle is kept; when the start fails, process_ stays null and started() is
    // false.
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    id_ = info.dwProcessId;
  }
}

Program::~Program() {
  // A child still running is ended with exit code 99, then awaited so that it is gone before its
  // handles close.
  if (process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_, 99);
    WaitForSingleObject(process_, kPatienceMs);
  }
  if (process_) CloseHandle(process_);
  if (output_ != INVALID_HANDLE_VALUE) CloseHandle(output_);
}

std::optional<DWORD> Program::Wait(DWORD ms) const {
  DWORD code = 0;
  // nullopt covers both a child still running after ms and an exit code that cannot be read.
  if (WaitForSingleObject(process_, ms) != WAIT_OBJECT_0 || !GetExitCodeProcess(process_, &code)) return std::nullopt;
  return code;
}

std::wstring TextOf(HWND window) {
  std::array<wchar_t, 512> text{};
  DWORD_PTR length = 0;
  // SMTO_ABORTIFHUNG and the 5-second limit keep a hung window from blocking the test; length then
  // stays 0, giving an empty string. At most 511 characters fit beside the terminator.
  SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000,
                      &length);
  return std::wstring(text.data(), length);
}

std::wstring ClassOf(HWND window) {
  std::array<wchar_t, 256> name{};
  // GetClassNameW returns the copied length, and 0 on failure, which gives an empty name.
  return std::wstring(name.data(), GetClassNameW(window, name.data(), static_cast<int>(name.size())));
}

HWND WaitForWindow(DWORD process, const std::wstring& title) {
  // The state passed through EnumWindows' LPARAM, because the callback is a captureless lambda.
  struct Search {
    DWORD process;
    const std::wstring& title;
    HWND found = nullptr;
  } search{process, title};
  // With kPatienceMs 60000 and kPollMs 100 this makes at most 600 rounds; only the sleeps are
  // counted, not the enumeration.
  for (DWORD waited = 0; waited < kPatienceMs && !search.found; waited += kPollMs) {
    EnumWindows(
        [](HWND window, LPARAM data) {
          auto& s = *reinterpret_cast<Search*>(data);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          if (owner == s.process && IsWindowVisible(window) && TextOf(window) == s.title) s.found = window;
          // FALSE stops the enumeration at the first match.
          return s.found ? FALSE : TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (!search.found) platform::os::sleep_ms(kPollMs);
  }
  return search.found;
}

std::vector<Child> VisibleChildren(HWND parent) {
  std::vector<Child> children;
  EnumChildWindows(
      parent,
      [](HWND window, LPARAM data) {
        // IsWindowVisible also fails for a window whose ancestor is hidden, so controls on hidden
        // pages drop out.
        if (IsWindowVisible(window))
          reinterpret_cast<std::vector<Child>*>(data)->push_back({ClassOf(window), TextOf(window), window});
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&children));
  return children;
}

namespace {

// Memory in another process, for the requests whose arguments are pointers.
class RemoteMemory {
 public:
  RemoteMemory(DWORD process, std::size_t size)
      : target_(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process)) {
    // When OpenProcess or VirtualAllocEx fails, base_ stays null and Write and Read return false.
    if (target_) base_ = static_cast<char*>(VirtualAllocEx(target_, nullptr, size, MEM_COMMIT, PAGE_READWRITE));
  }
  ~RemoteMemory() {
    // Size 0 with MEM_RELEASE frees the whole allocation.
    if (base_) VirtualFreeEx(target_, base_, 0, MEM_RELEASE);
    if (target_) CloseHandle(target_);
  }
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;

  char* base() const { return base_; }
  bool Write(std::size_t at, const void* data, std::size_t size) const {
    return base_ && WriteProcessMemory(target_, base_ + at, data, size, nullptr);
  }
  bool Read(std::size_t at, void* data, std::size_t size) const {
    return base_ && ReadProcessMemory(target_, base_ + at, data, size, nullptr);
  }

 private:
  HANDLE target_;
  char* base_ = nullptr;
};

}  // namespace

std::vector<std::wstring> ListRows(HWND list, DWORD process) {
  std::vector<std::wstring> rows;
  constexpr int kChars = 256;
  // One block holds the LVITEMW followed by its 256-character text buffer.
  const RemoteMemory remote(process, sizeof(LVITEMW) + kChars * sizeof(wchar_t));
  const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; remote.base() && row < count; ++row) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    // This address is valid only inside the program's process.
    item.pszText = reinterpret_cast<wchar_t*>(remote.base() + sizeof item);
    item.cchTextMax = kChars;
    std::array<wchar_t, kChars> text{};
    // A failed write or read ends the loop and returns the rows read so far.
    if (!remote.Write(0, &item, sizeof item)) break;
    SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(remote.base()));
    if (!remote.Read(sizeof item, text.data(), sizeof text)) break;
    // This keeps the text terminated when the control filled all 256 characters.
    text.back() = L'\0';
    rows.emplace_back(text.data());
  }
  return rows;
}

bool ClickListRow(HWND list, DWORD process, int row) {
  const RemoteMemory remote(process, sizeof(RECT));
  // LVM_GETITEMRECT reads the rectangle kind from left, so LVIR_BOUNDS must be written into the
  // remote RECT first.
  RECT bounds{LVIR_BOUNDS, 0, 0, 0};
  if (!remote.Write(0, &bounds, sizeof bounds) ||
      !SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(remote.base())) ||
      !remote.Read(0, &bounds, sizeof bounds))
    return false;
  // For example, bounds from (0,40) to (200,60) give (20,50) in the list's client coordinates.
  POINT at{bounds.left + 20, (bounds.top + bounds.bottom) / 2};
  ClientToScreen(list, &at);
  // The mouse's own input: the list view reports a click only once it has
  // seen the button's release in the system's queue.
  SetForegroundWindow(GetAncestor(list, GA_ROOT));
  // After the root window is brought to the front, the point must land on the list itself and not
  // on a covering window.
  if (WindowFromPoint(at) != list || !SetCursorPos(at.x, at.y)) return false;
  INPUT clicks[2] = {};
  clicks[0].type = clicks[1].type = INPUT_MOUSE;
  clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  // The press and the release go in one call, and the result is true only when both were inserted.
  return SendInput(2, clicks, sizeof(INPUT)) == 2;
}

bool UnderWineWithoutDisplay() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  // Wine's ntdll exports wine_get_version and Windows' does not; a zero return means DISPLAY is
  // unset.
  return ntdll && GetProcAddress(ntdll, "wine_get_version") && GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0;
}

}  // namespace program_windows
