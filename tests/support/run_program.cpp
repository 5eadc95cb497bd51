// Runs a built program as a child process, its output captured through files.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "velmora_test/machine_test.h"

extern char** environ;

namespace velmora_test {
namespace {

// Reads the whole file as raw bytes into a string; used for the child's captured stdout and stderr
// files.
std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// Directory where the built programs and the shipped .inf files are looked up: VELMORA_BIN_DIR
// when it is set and non-empty, otherwise the process's current directory at the time of the call.
std::filesystem::path bin_dir() {
  const char* dir = std::getenv("VELMORA_BIN_DIR");
  return dir && *dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}

namespace {

// Starts path with words as its argv (callers put words[0] first), sends stdout and stderr to
// fresh temp files, waits for the child, then reads both files and deletes them. Each file name
// joins the pid and an atomic counter, so for example pid 4100's third run uses
// velmora-run-4100-2.out.
RunResult spawn(const std::string& path, const std::vector<std::string>& words) {
  // Named per run, so that threads may run programs side by side.
  static std::atomic<int> runs{0};
  const std::string name = "velmora-run-" + std::to_string(::getpid()) + "-" + std::to_string(runs++);
  const auto out_file = std::filesystem::temp_directory_path() / (name + ".out");
  const auto err_file = std::filesystem::temp_directory_path() / (name + ".err");

  // posix_spawn takes char* const*, so the strings are copied to give mutable buffers that live
  // until the spawn; argv then ends with the null pointer that posix_spawn requires.
  std::vector<std::string> copy = words;
  std::vector<char*> argv;
  for (auto& w : copy) argv.push_back(w.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  RunResult result;
  // When the start fails, only err is set, exit_code keeps RunResult's default, and no output is
  // read.
  if (rc != 0) {
    result.err = "cannot start " + path;
    return result;
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child killed by a signal is reported as a shell reports it, 128 plus the signal number, so
  // signal 9 gives 137.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = slurp(out_file);
  result.err = slurp(err_file);
  std::error_code ec;
  std::filesystem::remove(out_file, ec);
  std::filesystem::remove(err_file, ec);
  return result;
}

}  // namespace

// Resolves program inside bin_dir() and passes the full path both as the file to execute and as
// argv[0].
RunResult run_program(const std::string& program, const std::vector<std::string>& args) {
  const auto path = (bin_dir() / program).string();
  std::vector<std::string> words{path};
  words.insert(words.end(), args.begin(), args.end());
  return spawn(path, words);
}

namespace {

// Puts setpriv options in front of the command to change the real and effective user and group ids
// and to clear the supplementary groups; setpriv itself is the file that is spawned.
RunResult spawn_as_nobody(std::vector<std::string> command) {
  const std::string setpriv = "/usr/bin/setpriv";
  std::vector<std::string> words{setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"};
  words.insert(words.end(), command.begin(), command.end());
  return spawn(setpriv, words);
}

}  // namespace

RunResult run_program_unprivileged(const std::string& program, const std::vector<std::string>& args) {
  // Only root can switch users, so a caller that is not root already runs the program directly.
  if (::geteuid() != 0) return run_program(program, args);
  std::vector<std::string> command{(bin_dir() / program).string()};
  command.insert(command.end(), args.begin(), args.end());
  return spawn_as_nobody(command);
}

// Returns a reason to skip only when running as root and the switched user cannot execute the
// program, which is probed with test -x through the same setpriv path; otherwise returns nullopt,
// including for callers that are not root.
std::optional<std::string> unprivileged_run_impossible(const std::string& program) {
  if (::geteuid() != 0) return std::nullopt;
  const auto path = (bin_dir() / program).string();
  if (spawn_as_nobody({"/usr/bin/test", "-x", path}).exit_code == 0) return std::nullopt;
  return "the unprivileged user cannot start " + path + " (a folder on its way is closed to others)";
}

}  // namespace velmora_test
