// The device tree under load: nine controllers of five collections each, as
// every caplib command lists the HID interfaces and opens one. The event log
// of a million events: the store's size and what printing it costs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "child_run.h"
#include "platform/hid.h"
#include "platform/os.h"
#include "sim/events.h"
#include "sim/machine.h"
#include "sim/store.h"

namespace {

// A fresh machine with nine full PCT controllers.
void make_full_machine() {
  const auto dir = std::filesystem::temp_directory_path() / ("velmora-platform-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  ::setenv("VELMORA_MACHINE", dir.c_str(), 1);
  platform::os::set_virtual_clock(true);
  auto profile = sim::find_profile("empty").value();
  for (int i = 0; i < 9; ++i)
    profile["devices"].push_back({{"kind", "pct"},
                                  {"pid", 0x0101 + i},
                                  {"collections", {"vendor", "digitizer", "mouse", "configuration", "pen"}}});
  sim::init_machine(profile, true);
}

void BM_ListHidInterfacesAndOpenOne(benchmark::State& state) {
  make_full_machine();
  for (auto _ : state) {
    const auto list = platform::hid::list_interfaces();
    auto device = platform::hid::open(list->at(40).path);
    benchmark::DoNotOptimize(device.valid());
  }
  state.counters["interfaces"] = static_cast<double>(platform::hid::list_interfaces()->size());
}
BENCHMARK(BM_ListHidInterfacesAndOpenOne)->Unit(benchmark::kMicrosecond);

void BM_FirmwareIdReport(benchmark::State& state) {
  make_full_machine();
  const auto list = platform::hid::list_interfaces();
  auto device = platform::hid::open(list->at(0).path);
  std::vector<std::uint8_t> report(32, 0);
  for (auto _ : state) {
    report[0] = 0xF2;
    benchmark::DoNotOptimize(platform::hid::get_feature(device, report));
  }
}
BENCHMARK(BM_FirmwareIdReport)->Unit(benchmark::kMicrosecond);

// A machine that keeps `limit` events, after `count` events of 160 bytes or so.
std::filesystem::path machine_with_events(std::int64_t limit, std::int64_t count) {
  const auto dir = std::filesystem::temp_directory_path() / ("velmora-event-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  ::setenv("VELMORA_MACHINE", dir.c_str(), 1);
  auto profile = sim::find_profile("empty").value();
  profile["event_limit"] = limit;
  sim::init_machine(profile, true);
  const std::string payload = "08 84 C5 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
  constexpr std::int64_t kBatch = 10'000;
  for (std::int64_t done = 0; done < count; done += kBatch) {
    sim::Transaction tx;
    for (std::int64_t i = done; i < std::min(count, done + kBatch); ++i)
      sim::append_event("set_feature", "pct1/col01", payload);
    tx.commit();
  }
  sim::close_store();
  return dir;
}

double store_megabytes(const std::filesystem::path& dir) {
  double bytes = 0;
  for (const char* file : {"machine.db", "machine.db-wal"}) {
    std::error_code missing;
    const auto size = std::filesystem::file_size(dir / file, missing);
    if (!missing) bytes += static_cast<double>(size);
  }
  return bytes / 1e6;
}

// velmora-sim log --since 0 over a log of `events` events that the machine
// keeps whole (second argument 0) or within the default limit (1).
void BM_EventLog(benchmark::State& state) {
  const std::int64_t events = state.range(0);
  const std::int64_t limit = state.range(1) ? sim::kDefaultEventLimit : events;
  const auto dir = machine_with_events(limit, events);
  bench::ChildCost cost;
  for (auto _ : state) {
    cost = bench::run_child(bench::built_program("velmora-sim"), {"log", "--since", "0"});
    state.SetIterationTime(cost.wall_seconds);
  }
  state.counters["kept"] = static_cast<double>(std::min(events, limit));
  state.counters["store_MB"] = store_megabytes(dir);
  state.counters["log_max_rss_MB"] = static_cast<double>(cost.max_rss_kb) / 1024.0;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_EventLog)
    ->ArgNames({"events", "bounded"})
    ->Args({10'000, 0})
    ->Args({1'000'000, 0})
    ->Args({1'000'000, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
