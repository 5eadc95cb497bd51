// Starting programs and batch files with CreateProcess. A started program's
// handle is kept until its end has been seen; then its exit code is kept and
// the handle closed.
#include <windows.h>
// after windows.h
#include <shellapi.h>

#include <map>
#include <mutex>

#include "command_line.h"
#include "platform/process.h"
#include "wide_text.h"

namespace platform::process {
namespace {

struct Child {
  HANDLE handle = nullptr;  // null once the end has been seen
  int exit_code = 0;
};

std::mutex children_lock;
std::map<std::int64_t, Child> children;

// Takes the exit code of a child that has ended and closes its handle; true
// when it has ended. Called with the lock held.
bool collect(Child& child, DWORD timeout_ms) {
  if (!child.handle) return true;
  if (WaitForSingleObject(child.handle, timeout_ms) != WAIT_OBJECT_0) return false;
  DWORD code = 0;
  GetExitCodeProcess(child.handle, &code);
  CloseHandle(child.handle);
  child = {nullptr, static_cast<int>(code)};
  return true;
}

Process keep(HANDLE process) {
  const DWORD id = GetProcessId(process);
  std::lock_guard lock(children_lock);
  // Programs nobody waits for (started and left running) give their handles
  // back here once they have ended.
  for (auto& [ignored, child] : children) collect(child, 0);
  children[id] = {process, 0};
  return Process(id);
}

// The program's folder, wide, with its trailing backslash.
std::wstring own_folder() {
  const std::wstring path = own_path().wstring();
  return path.substr(0, path.find_last_of(L"\\/") + 1);
}


// The command interpreter: ComSpec, else cmd.exe of the system folder.
std::wstring interpreter() {
  wchar_t path[MAX_PATH];
  DWORD length = GetEnvironmentVariableW(L"ComSpec", path, MAX_PATH);
  if (length > 0 && length < MAX_PATH && std::filesystem::path(path).is_absolute()) return path;
  length = GetSystemDirectoryW(path, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::wstring(path) + L"\\cmd.exe" : L"";
}

// A program whose manifest asks for administrator rights cannot be created by
// a caller without them (ERROR_ELEVATION_REQUIRED, which MinGW's headers
// lack); the shell starts it through the system's consent prompt instead.
constexpr DWORD kElevationRequired = 740;

Process launch_elevated(const std::wstring& command_line, const StartOptions& options, const std::wstring& directory) {
  const win32::ProgramAndArguments split = win32::split_command_line(command_line);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC;
  info.lpVerb = L"runas";
  info.lpFile = split.program.c_str();
  info.lpParameters = split.arguments.empty() ? nullptr : split.arguments.c_str();
  info.lpDirectory = directory.empty() ? nullptr : directory.c_str();
  info.nShow = options.show == Show::Hidden ? SW_HIDE : SW_SHOWNORMAL;
  if (!ShellExecuteExW(&info) || !info.hProcess) return Process();
  return keep(info.hProcess);
}

Process launch(std::wstring command_line, const StartOptions& options) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  DWORD flags = 0;
  if (options.show == Show::Hidden) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    flags |= CREATE_NO_WINDOW;
  }
  if (options.new_process_group) flags |= CREATE_NEW_PROCESS_GROUP;
  const std::wstring directory = options.working_directory.wstring();
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, flags, nullptr,
                      directory.empty() ? nullptr : directory.c_str(), &startup, &info))
    return GetLastError() == kElevationRequired ? launch_elevated(command_line, options, directory) : Process();
  CloseHandle(info.hThread);
  return keep(info.hProcess);
}

}  // namespace

bool windows_programs_available() { return true; }

Process start(const std::string& command_line, const StartOptions& options) {
  // A program named without a full path is the running program's folder's:
  // neither the current folder nor PATH can supply another file of that name.
  return launch(win32::with_program_in(win32::wide(command_line), own_folder()), options);
}

std::optional<int> wait(const Process& process, std::optional<std::uint32_t> timeout_ms) {
  // The wait itself runs without the lock, on a handle of its own, so that
  // other threads can start and ask meanwhile.
  HANDLE handle = nullptr;
  {
    std::lock_guard lock(children_lock);
    const auto found = children.find(process.id());
    if (found == children.end()) return std::nullopt;
    if (!found->second.handle) return found->second.exit_code;
    if (!DuplicateHandle(GetCurrentProcess(), found->second.handle, GetCurrentProcess(), &handle, SYNCHRONIZE, FALSE, 0))
      return std::nullopt;
  }
  const DWORD waited = WaitForSingleObject(handle, timeout_ms.value_or(INFINITE));
  CloseHandle(handle);
  if (waited != WAIT_OBJECT_0) return std::nullopt;
  std::lock_guard lock(children_lock);
  const auto found = children.find(process.id());
  if (found == children.end() || !collect(found->second, 0)) return std::nullopt;
  return found->second.exit_code;
}

bool running(const Process& process) {
  std::lock_guard lock(children_lock);
  const auto found = children.find(process.id());
  return found != children.end() && !collect(found->second, 0);
}

std::optional<int> run_batch(const std::filesystem::path& batch_file) {
  const std::wstring shell = interpreter();
  if (shell.empty()) return std::nullopt;
  // cmd strips the outer pair of quotes of what follows /c, so the quoted file name survives.
  const std::wstring command_line = L"\"" + shell + L"\" /c \"\"" + batch_file.wstring() + L"\"\"";
  StartOptions options;
  options.show = Show::Hidden;
  options.new_process_group = true;
  options.working_directory = batch_file.parent_path();
  const Process process = launch(command_line, options);
  if (!process.valid() || !wait(process)) return std::nullopt;
  return 0;  // the wait's own result: the batch has ended
}

}  // namespace platform::process
