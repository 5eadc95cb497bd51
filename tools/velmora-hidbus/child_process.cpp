#include "child_process.h"

#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace velmora_hidbus {
namespace {

constexpr const char* kPreload = "libumockdev-preload.so.0";
// Marks the value the bus set for itself, which its command does not inherit.
constexpr const char* kBindNowForBus = "velmora-hidbus";

void prepend(const char* name, const std::string& first, char separator) {
  const char* rest = std::getenv(name);
  ::setenv(name, (rest && *rest ? first + separator + rest : first).c_str(), 1);
}

}  // namespace

void restart_under_preload(char** argv) {
  // umockdev's own test asks the testbed's sysfs, which is not there yet.
  const char* preload = std::getenv("LD_PRELOAD");
  if (preload && std::strstr(preload, kPreload)) return;
  prepend("LD_PRELOAD", kPreload, ':');
  // A sanitized build must accept the preload ahead of its sanitizer runtime.
  prepend("ASAN_OPTIONS", "verify_asan_link_order=0", ':');
  // Bound lazily, the preload's first call into libc, made from another
  // library's constructor, never returns.
  if (!std::getenv("LD_BIND_NOW")) ::setenv("LD_BIND_NOW", kBindNowForBus, 1);
  ::execv("/proc/self/exe", argv);
  std::fprintf(stderr, "velmora-hidbus: cannot restart with %s: %s\n", kPreload, std::strerror(errno));
}

pid_t start_in_testbed(const std::vector<std::string>& command, const std::string& testbed_root) {
  ::setenv("UMOCKDEV_DIR", testbed_root.c_str(), 1);
  const char* bind_now = std::getenv("LD_BIND_NOW");
  if (bind_now && std::strcmp(bind_now, kBindNowForBus) == 0) ::unsetenv("LD_BIND_NOW");
  std::vector<std::string> words = command;
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int error = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    std::fprintf(stderr, "velmora-hidbus: cannot start %s: %s\n", argv[0], std::strerror(error));
    return -1;
  }
  return pid;
}

}  // namespace velmora_hidbus
