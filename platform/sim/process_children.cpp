/*
 * Starts child processes with posix_spawn and learns of their end through waitpid. Every query
 * goes through poll, which answers from the reaped map when it can and otherwise asks waitpid,
 * recording any exit code it collects. wait either blocks inside waitpid or, when given a limit,
 * polls without blocking until a deadline on the platform clock passes.
 */
#include "process_children.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "platform/os.h"

namespace sim::children {
namespace {

// Longest sleep between polls in a timed wait; the last sleep is cut down to what remains of the
// limit.
constexpr std::uint32_t kPollMs = 10;

// Exit codes of children already reaped, so that running() and a later wait()
// agree about a child that has ended.
std::mutex reaped_mutex;
std::map<pid_t, int> reaped;

// A child killed by a signal reports 128 + the signal, as shells do.
int exit_code(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

std::optional<int> already_reaped(pid_t pid) {
  std::lock_guard lock(reaped_mutex);
  const auto found = reaped.find(pid);
  if (found == reaped.end()) return std::nullopt;
  return found->second;
}

enum class Poll { Running, Ended, Unknown };

// Running comes only from a non-blocking call that finds the child still alive. Unknown is
// returned when waitpid fails for any reason other than an interrupting signal, such as an id that
// is no child of this process. A call cut short by a signal (EINTR) is repeated.
Poll poll(pid_t pid, bool block, int& code) {
  if (const auto known = already_reaped(pid)) {
    code = *known;
    return Poll::Ended;
  }
  int status = 0;
  pid_t result;
  do {
    result = ::waitpid(pid, &status, block ? 0 : WNOHANG);
  } while (result < 0 && errno == EINTR);
  if (result == 0) return Poll::Running;
  if (result < 0) return Poll::Unknown;
  code = exit_code(status);
  std::lock_guard lock(reaped_mutex);
  // Recorded under the lock, because waitpid can collect a child only once and later calls must
  // answer from here.
  reaped[pid] = code;
  return Poll::Ended;
}

}  // namespace

// Returns the pid, or 0 when posix_spawn fails. The argv and envp arrays point into launch and
// options, which stay alive for the call, and each ends with the null entry that posix_spawn
// expects.
std::int64_t spawn(const Launch& launch, const SpawnOptions& options) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  if (!options.working_directory.empty())
    posix_spawn_file_actions_addchdir_np(&actions, options.working_directory.c_str());
  if (options.new_process_group) {
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child lead a new group whose id is its own pid.
    posix_spawnattr_setpgroup(&attributes, 0);
  }

  std::vector<char*> argv;
  for (const auto& argument : launch.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  // The child gets exactly these entries; an empty list gives it an empty environment.
  for (const auto& entry : options.environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);

  pid_t pid = 0;
  const int error = ::posix_spawn(&pid, launch.executable.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : 0;
}

std::optional<int> wait(std::int64_t id, std::optional<std::uint32_t> timeout_ms) {
  const auto pid = static_cast<pid_t>(id);
  int code = 0;
  if (!timeout_ms) return poll(pid, true, code) == Poll::Ended ? std::optional(code) : std::nullopt;

  // Example: a 25 ms limit polls at about 0, 10 and 20 ms, sleeps the remaining 5 ms, polls once
  // more and then gives up.
  const std::uint64_t deadline = platform::os::now_ms() + *timeout_ms;
  for (;;) {
    switch (poll(pid, false, code)) {
      case Poll::Ended: return code;
      case Poll::Unknown: return std::nullopt;
      case Poll::Running: break;
    }
    const std::uint64_t now = platform::os::now_ms();
    if (now >= deadline) return std::nullopt;
    platform::os::sleep_ms(static_cast<std::uint32_t>(std::min<std::uint64_t>(kPollMs, deadline - now)));
    // The child runs in real time: on the virtual clock, give it real time to
    // make progress between polls.
    if (platform::os::virtual_clock()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// True only while the child is alive; a child that has ended, or an id that waitpid does not know,
// gives false.
bool running(std::int64_t id) {
  int code = 0;
  return poll(static_cast<pid_t>(id), false, code) == Poll::Running;
}

}  // namespace sim::children
