/*
 * Runs velmora-hidbus with velmora-hidprobe as its command and talks to the probe through two
 * pipes. ask writes one command line and reads one JSON answer line. finish closes both pipes,
 * which ends the probe's input, and then reaps the bus. errors reads back the bus's stderr, which
 * goes to a temporary file named after this process's id. Failures reach the caller as an answer
 * with ok false, or as a status of -1, and never as an exception.
 */
#include "bus_probe.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "velmora_test/machine_test.h"

// posix_spawn takes the environment as an argument; this process's own is passed on to the bus
// unchanged.
extern char** environ;

namespace velmora_test {

std::optional<std::string> BusProbe::unavailable() {
  if (!std::filesystem::exists(bin_dir() / "velmora-hidbus"))
    return "umockdev is missing (libumockdev-dev): velmora-hidbus is not built";
  return std::nullopt;
}

BusProbe::BusProbe(const std::string& layout) {
  // A probe that ended makes a write fail instead of ending the test.
  ::signal(SIGPIPE, SIG_IGN);
  int in[2], out[2];
  // Without pipes the constructor returns with both streams null and pid_ at -1: ask answers "no
  // probe" and finish returns -1.
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
  // The process id keeps the files of tests running in separate processes apart; the destructor
  // removes the file.
  error_file_ = std::filesystem::temp_directory_path() / ("velmora-hidbus-" + std::to_string(::getpid()) + ".err");
  std::vector<std::string> words{(bin_dir() / "velmora-hidbus").string(), "--layout", layout, "--",
                                 (bin_dir() / "velmora-hidprobe").string()};
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's stdin is the read end of one pipe and its stdout the write end of the other, while
  // stderr is opened on the error file by the spawn itself, truncating what an earlier probe of
  // this process wrote.
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, error_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // A failed spawn leaves pid_ at -1 so finish waits on nothing; the pipes are still wrapped
  // below, and the first ask then reads end of file.
  if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  // The child holds its own copies after the spawn; the parent's copies of the child's ends are
  // closed so that the probe's exit shows up here as end of file, not as a getline that never
  // returns.
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  to_probe_ = ::fdopen(in[1], "w");
  from_probe_ = ::fdopen(out[0], "r");
}

BusProbe::~BusProbe() {
  finish();
  std::error_code ec;
  std::filesystem::remove(error_file_, ec);
}

nlohmann::json BusProbe::ask(const std::string& command) {
  if (!to_probe_ || !from_probe_) return {{"ok", false}, {"error", "no probe"}};
  std::fprintf(to_probe_, "%s\n", command.c_str());
  std::fflush(to_probe_);
  char* line = nullptr;
  std::size_t size = 0;
  const ssize_t got = ::getline(&line, &size, from_probe_);
  std::string text = got > 0 ? std::string(line, static_cast<std::size_t>(got)) : std::string();
  std::free(line);
  // getline gives 0 or -1 once the probe has closed its output; the answer then carries the stderr
  // gathered so far.
  if (text.empty()) return {{"ok", false}, {"error", "the probe ended: " + errors()}};
  // Parsing without exceptions gives a discarded value for a line that is not JSON, which is
  // reported with its raw text.
  auto answer = nlohmann::json::parse(text, nullptr, false);
  if (answer.is_discarded()) return {{"ok", false}, {"error", "not an answer: " + text}};
  return answer;
}

int BusProbe::finish() {
  // Closing to_probe_ ends the probe's stdin so it leaves its read loop; a second call finds both
  // streams null and pid_ at -1 and returns -1, so the destructor may call it after a test already
  // has.
  if (to_probe_) std::fclose(to_probe_);
  if (from_probe_) std::fclose(from_probe_);
  to_probe_ = from_probe_ = nullptr;
  if (pid_ < 0) return -1;
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  // A death by signal is reported as 128 plus the signal number, as shells do, e.g. 137 for
  // SIGKILL.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The file is read anew on each call, so it holds whatever was written up to then, or nothing when
// it cannot be opened.
std::string BusProbe::errors() const {
  std::ifstream in(error_file_);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace velmora_test
