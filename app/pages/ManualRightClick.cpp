#include "ManualRightClick.h"

#include "platform/os.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/toplevel.h"

namespace manual_right {
namespace {

constexpr const char* kWindowClass = "altclick";
constexpr const char* kProgram = "altclick.exe";
constexpr const char* kRunKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kRunValue = "ManualRight";
// Time the program gets to create its window, and to close it.
constexpr std::uint32_t kStartPauseMs = 500;
constexpr std::uint32_t kStopPauseMs = 200;

bool RunKeyOpens() { return platform::registry::open_key(kRunKey) == platform::registry::Status::Ok; }

}  // namespace

bool Running() { return platform::toplevel::find_by_class(kWindowClass).valid(); }

void Start() {
  // A program named without a folder is the running program's folder's.
  platform::process::StartOptions options;
  options.new_process_group = true;
  platform::process::start(kProgram, options);
  platform::os::sleep_ms(kStartPauseMs);
  // Registered even when the start failed: the next log-on tries again.
  if (RunKeyOpens())
    platform::registry::set_string(kRunKey, kRunValue, platform::process::own_folder_command(kProgram));
}

bool Stop() {
  const auto window = platform::toplevel::find_by_class(kWindowClass);
  if (!window.valid()) return false;
  platform::toplevel::send(window, platform::toplevel::kDestroy);
  platform::os::sleep_ms(kStopPauseMs);
  if (RunKeyOpens()) platform::registry::delete_value(kRunKey, kRunValue);
  return true;
}

}  // namespace manual_right
