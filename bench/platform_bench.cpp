// The device tree under load: nine controllers of five collections each, as
// every caplib command lists the HID interfaces and opens one.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/hid.h"
#include "platform/os.h"
#include "sim/machine.h"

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

}  // namespace
