// caplib: enumeration host time on a full machine, the reports and simulated
// time each command costs, and capctl's CPU time for one export against its
// floor.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>
#include <platform/os.h>
#include <sim/events.h>
#include <sim/machine.h>
#include <sim/store.h>

#include "caplib/caplib.h"
#include "child_run.h"

namespace {

using nlohmann::json;

// A fresh machine with `count` controllers of five collections each, on the virtual clock.
void make_machine(int count, std::uint32_t firmware_id) {
  static int serial = 0;
  const auto dir = std::filesystem::temp_directory_path() /
                   ("caplib-bench-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
  std::filesystem::remove_all(dir);
  setenv("VELMORA_MACHINE", dir.c_str(), 1);
  platform::os::set_virtual_clock(true);
  json devices = json::array();
  for (int i = 0; i < count; ++i)
    devices.push_back({{"kind", "pct"},
                       {"collections", {"vendor", "digitizer", "mouse", "configuration", "pen"}},
                       {"firmware", {{"firmware_id", firmware_id}, {"xml_id1", 1}, {"xml_id2", 2}}}});
  sim::init_machine({{"name", "bench"}, {"devices", devices}}, true);
}

void BM_ReenumNineControllers(benchmark::State& state) {
  make_machine(9, 0x30120183);
  for (auto _ : state) benchmark::DoNotOptimize(ReenumPCTDevice(0));
  state.counters["controllers"] = GetPCTTouchPanels();
}
BENCHMARK(BM_ReenumNineControllers)->Unit(benchmark::kMillisecond);

// One command on a class-1 (arg 1) or direct (arg 0) controller: reports
// exchanged and simulated milliseconds per call.
void command_cost(benchmark::State& state, const std::function<int()>& command) {
  make_machine(1, state.range(0) ? 0x30120183 : 0x20008188);
  ReenumPCTDevice(0);
  std::int64_t reports = 0;
  std::uint64_t sim_ms = 0;
  for (auto _ : state) {
    const auto seq = sim::last_event_seq();
    const auto start = platform::os::now_ms();
    benchmark::DoNotOptimize(command());
    sim_ms += platform::os::now_ms() - start;
    reports += static_cast<std::int64_t>(sim::events_since(seq, "set_feature").size() +
                                         sim::events_since(seq, "get_feature").size() +
                                         sim::events_since(seq, "indexed_string").size());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["reports"] = static_cast<double>(reports) / n;
  state.counters["sim_ms"] = static_cast<double>(sim_ms) / n;
}

BENCHMARK_CAPTURE(command_cost, SendFlip, [] { return SendFlip(0, 1); })->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(command_cost, SendCmdSwitch0, [] { return SendCmdSwitch(0, 0); })->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(command_cost, Send2FingerDelay, [] { return Send2FingerDelay(0); })->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(command_cost, ResetCurrDevice, [] { return ResetCurrDevice(0); })->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(command_cost, GetCurrPOSMode, [] { return GetCurrPOSMode(0); })->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(command_cost, SetCurrPOSModeToggle, [] {
  return SetCurrPOSMode(0, GetCurrPOSMode(0) == 1 ? 2 : 1);
})->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(command_cost, GetCurrFWID, [] { return GetCurrFWID(0); })->Arg(0)->Arg(1);
BENCHMARK_CAPTURE(command_cost, GetCurrXMLID, [] { return GetCurrXMLID(0); })->Arg(0)->Arg(1);

// `capctl call EXPORT ARG` on the demo machine, as a script runs it: its CPU
// time against its floor, which is a call that does nothing but start and open
// the store (GetPCTTouchPanels), plus the time the simulated controllers take
// to answer this call's exchanges (a real controller spends it in its firmware).
void capctl_call_against_floor(benchmark::State& state, const char* name, const char* arg) {
  const auto dir = std::filesystem::temp_directory_path() / ("caplib-bench-capctl-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  setenv("VELMORA_MACHINE", dir.c_str(), 1);
  sim::init_machine(sim::find_profile("demo").value(), true);
  sim::close_store();
  const std::string capctl = bench::built_program("capctl");
  const std::string device_file = (dir / "device-cpu").string();
  double call = 0, floor = 0, devices = 0;
  for (auto _ : state) {
    call += bench::run_child(capctl, {"call", name, arg}, {"VELMORA_DEVICE_CPU_FILE=" + device_file}).cpu_seconds;
    long long ns = 0;
    std::ifstream(device_file) >> ns;
    devices += static_cast<double>(ns) * 1e-9;
    floor += bench::run_child(capctl, {"call", "GetPCTTouchPanels"}).cpu_seconds;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["call_cpu_ms"] = call / n * 1e3;
  state.counters["floor_cpu_ms"] = (floor + devices) / n * 1e3;
  // The target: at most 2.
  state.counters["ratio"] = call / (floor + devices);
  std::filesystem::remove_all(dir);
}
BENCHMARK_CAPTURE(capctl_call_against_floor, InitDefaultParamas, "InitDefaultParamas", "1")->Iterations(20);
BENCHMARK_CAPTURE(capctl_call_against_floor, GetCurrAllParamasFlash, "GetCurrAllParamasFlash", "0")->Iterations(20);

}  // namespace
