/*
 * Sums the per-thread CPU time spent inside DeviceTime scopes into one process-wide atomic total.
 * Only the outermost scope on each thread measures. The first such scope registers, once per
 * process, an exit handler that writes the total to the file named by the environment variable, if
 * it is set.
 */
#include "device_time.h"

#include <time.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace sim {
namespace {

std::atomic<long long> total_ns{0};
thread_local int depth = 0;

long long thread_cpu_ns() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

void write_total() {
  if (const char* file = std::getenv("VELMORA_DEVICE_CPU_FILE")) {
    if (std::FILE* out = std::fopen(file, "w")) {
      std::fprintf(out, "%lld\n", total_ns.load());
      std::fclose(out);
    }
  }
}

void report_at_exit() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (std::getenv("VELMORA_DEVICE_CPU_FILE")) std::atexit(write_total);
  });
}

}  // namespace

DeviceTime::DeviceTime() {
  if (depth++ == 0) {
    report_at_exit();
    start_ns_ = thread_cpu_ns();
  }
}

DeviceTime::~DeviceTime() {
  --depth;
  if (start_ns_ >= 0) total_ns += thread_cpu_ns() - start_ns_;
}

}  // namespace sim
