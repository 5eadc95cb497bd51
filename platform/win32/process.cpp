// Starting programs and batch files with CreateProcess. The process handles of
// started programs are kept, so that an exit code can be read after the
// program has ended.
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

std::mutex handles_lock;
std::map<std::int64_t, HANDLE> handles;

HANDLE handle_of(const Process& process) {
  std::lock_guard lock(handles_lock);
  const auto found = handles.find(process.id());
  return found == handles.end() ? nullptr : found->second;
}

Process keep(HANDLE process) {
  const DWORD id = GetProcessId(process);
  std::lock_guard lock(handles_lock);
  handles[id] = process;
  return Process(id);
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

Process start(const std::string& command_line, const StartOptions& options) {
  return launch(win32::wide(command_line), options);
}

std::optional<int> wait(const Process& process, std::optional<std::uint32_t> timeout_ms) {
  const HANDLE handle = handle_of(process);
  if (!handle) return std::nullopt;
  if (WaitForSingleObject(handle, timeout_ms.value_or(INFINITE)) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  if (!GetExitCodeProcess(handle, &code)) return std::nullopt;
  return static_cast<int>(code);
}

bool running(const Process& process) {
  const HANDLE handle = handle_of(process);
  return handle && WaitForSingleObject(handle, 0) == WAIT_TIMEOUT;
}

std::optional<int> run_batch(const std::filesystem::path& batch_file) {
  wchar_t shell[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(L"ComSpec", shell, MAX_PATH);
  const std::wstring interpreter = length > 0 && length < MAX_PATH ? shell : L"cmd.exe";
  // cmd strips the outer pair of quotes of what follows /c, so the quoted file name survives.
  const std::wstring command_line = L"\"" + interpreter + L"\" /c \"\"" + batch_file.wstring() + L"\"\"";
  StartOptions options;
  options.show = Show::Hidden;
  options.new_process_group = true;
  options.working_directory = batch_file.parent_path();
  const Process process = launch(command_line, options);
  if (!process.valid() || !wait(process)) return std::nullopt;
  return 0;  // the wait's own result: the batch has ended
}

}  // namespace platform::process
