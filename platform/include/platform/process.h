// Processes: start a program from a command line, wait, exit codes, batch files,
// and the running program's own path and version.
//
// The first word of a command line names the program ("capscreenmap.exe",
// "sketchprobe.exe -D0 -M0"); a trailing ".exe" is optional. A program named
// without a full path is the one in the running program's folder, never one
// of the current folder or of PATH. Programs of the suite run for real;
// programs outside the suite are the simulated machine's.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::process {

enum class Show { Hidden, Shown };

class Process {
 public:
  Process() = default;
  explicit Process(std::int64_t id) : id_(id) {}
  bool valid() const { return id_ > 0; }
  std::int64_t id() const { return id_; }

 private:
  std::int64_t id_ = 0;
};

struct StartOptions {
  Show show = Show::Shown;
  bool new_process_group = false;
  std::filesystem::path working_directory;  // empty: the caller's
};

// Whether the programs outside the suite (calibration, drawing test, the
// Windows tools) exist here; where they do not (Linux) only the suite's own
// programs start.
bool windows_programs_available();

// Invalid Process when the program cannot be started.
Process start(const std::string& command_line, const StartOptions& options = {});
// Waits at most timeout_ms (nullopt: without limit); the exit code, or nullopt on time-out.
std::optional<int> wait(const Process& process, std::optional<std::uint32_t> timeout_ms = std::nullopt);
bool running(const Process& process);

// Starts a generated batch file (run from its own directory) and waits for it.
// Returns the wait result (0), or nullopt when it cannot be started.
std::optional<int> run_batch(const std::filesystem::path& batch_file);

// Splits a command line into words as Windows programs do: blanks separate
// words outside double quotes; 2n backslashes before a quote give n and the
// quote delimits, 2n+1 give n and a literal quote; "" inside quotes is a quote.
// The first word (the program) ends at the next blank, or at its closing quote.
std::vector<std::string> split_command_line(std::string_view command_line);

// The running program: its full path, its directory with a trailing separator,
// and its version text.
std::filesystem::path own_path();
std::string own_directory();
std::string own_version();
// A command line that starts a program of the running program's folder: its
// full path in double quotes, in UTF-8, as the Run key wants it (unquoted, a
// blank in the folder makes Windows try the path's shorter prefixes first).
std::string own_folder_command(std::string_view program);

}  // namespace platform::process
