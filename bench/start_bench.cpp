// The settings program's start, to its first device list shown.
//
// HeadlessStart runs the start in this process on the headless dialog layer
// and the virtual clock, and counts what it costs: store transactions,
// exchanges with the controllers, identity rounds, language-file opens.
// StartCpuAgainstMinimalDialog runs the real program (Qt, offscreen) and a
// minimal Qt dialog of the main window's size as child processes, one after
// the other, and compares their CPU time; the program's own share leaves out
// the time the simulated controllers take to answer its exchanges, which a
// real controller spends in its firmware.
#include <benchmark/benchmark.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppState.h"
#include "DeviceMonitor.h"
#include "Localization.h"
#include "TestListApp.h"
#include "TestListDlg.h"
#include "child_run.h"
#include "platform/os.h"
#include "platform/process.h"
#include "sim/events.h"
#include "sim/machine.h"
#include "sim/store.h"
#include "ui/headless.h"
#include "ui/resources.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

enum Machine { Demo, PctOnly };

json profile_of(Machine machine) {
  json profile = sim::find_profile("demo").value();
  if (machine == PctOnly) {
    json kept = json::array();
    for (const json& device : profile["devices"])
      if (device.value("kind", "") == "pct") kept.push_back(device);
    profile["devices"] = kept;
  }
  return profile;
}

// A fresh machine and a copy of the program's language files, so that the
// remembered language choice stays the bench's own.
fs::path make_machine(Machine machine) {
  static int serial = 0;
  const fs::path dir = fs::temp_directory_path() /
                       ("velmora-start-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
  fs::remove_all(dir);
  ::setenv("VELMORA_MACHINE", dir.c_str(), 1);
  sim::init_machine(profile_of(machine), true);
  const fs::path bin = platform::process::own_directory();
  const fs::path program = dir / "program";
  fs::create_directories(program);
  fs::copy_file(bin / "language.ini", program / "language.ini");
  fs::copy(bin / "lang", program / "lang", fs::copy_options::recursive);
  return dir;
}

// The program's own folder for one start: the program itself and the machine's
// copy of the language files, beside links to everything else it finds beside
// itself. Only this start opens the language files there.
std::string program_copy(const fs::path& dir) {
  const fs::path bin = platform::process::own_directory();
  const fs::path program = dir / "program";
  for (const auto& entry : fs::directory_iterator(bin)) {
    const fs::path name = entry.path().filename();
    if (name == "Velmora" || fs::exists(program / name)) continue;
    fs::create_symlink(entry.path(), program / name);
  }
  // A copy, not a link: the program finds its folder through its own file.
  fs::copy_file(bin / "Velmora", program / "Velmora");
  return (program / "Velmora").string();
}

// Opens of the files in one folder, as the kernel reports them.
class OpenWatch {
 public:
  explicit OpenWatch(const fs::path& folder) : fd_(::inotify_init1(IN_NONBLOCK)) {
    // Closes between the opens keep the kernel from merging them into one event.
    ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_CLOSE);
  }
  ~OpenWatch() { ::close(fd_); }
  // Opens since the last call.
  int Take() {
    int opens = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
      for (char* p = buffer; p < buffer + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
        if (reinterpret_cast<inotify_event*>(p)->mask & IN_OPEN) ++opens;
    return opens;
  }

 private:
  int fd_;
};

struct Exchanges {
  std::size_t reports = 0;        // feature reports and indexed strings
  std::size_t identity_rounds = 0;  // firmware-id reads of 16 bytes, as the identity read asks
};

Exchanges exchanges_since(std::int64_t seq) {
  Exchanges out;
  for (const sim::Event& e : sim::events_since(seq)) {
    if (e.kind != "set_feature" && e.kind != "get_feature" && e.kind != "indexed_string") continue;
    ++out.reports;
    // "F2" and 15 more bytes.
    if (e.kind == "get_feature" && e.payload.rfind("F2 ", 0) == 0 && e.payload.size() == 16 * 3 - 1)
      ++out.identity_rounds;
  }
  return out;
}

bool FirstDeviceListShown(const CTestListDlg& dlg) {
  return MonitorPasses > 0 && RefreshDevices == 0 &&
         static_cast<int>(dlg.pm_devices.size()) == std::max(DevNum.load(), 0);
}

// The start as the program makes it, with the monitor's passes run here
// between the main window's messages and timers.
void start_program(CTestListDlg& dlg) {
  CTestListApp app;
  if (!app.Start() || !dlg.Create(nullptr)) throw std::runtime_error("the settings program did not start");
  dlg.ShowWindow(true);
  DeviceMonitor monitor(*dlg.MonitorLink());
  monitor.Start();
  ui::PumpMessages();
  while (!FirstDeviceListShown(dlg)) {
    const auto pause = monitor.RunPass();
    if (!pause) break;
    ui::headless::RunFor(*pause ? *pause : 1);
  }
}

void BM_HeadlessStart(benchmark::State& state) {
  platform::os::set_virtual_clock(true);
  ui::resources::SetDirectory(fs::path(platform::process::own_directory()) / "resources");
  double reads = 0, writes = 0, reports = 0, rounds = 0, opens = 0, sim_ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path dir = make_machine(static_cast<Machine>(state.range(0)));
    LanguageFolder = (dir / "program" / "").string();
    ResetAppState();
    ui::headless::Reset();
    OpenWatch watch(dir / "program" / "lang");
    const auto seq = sim::last_event_seq();
    const auto before = sim::transaction_counts();
    const auto start_ms = platform::os::now_ms();
    state.ResumeTiming();
    {
      CTestListDlg dlg(false);
      start_program(dlg);
      state.PauseTiming();
      const auto after = sim::transaction_counts();
      reads += static_cast<double>(after.reads - before.reads);
      writes += static_cast<double>(after.writes - before.writes);
      sim_ms += static_cast<double>(platform::os::now_ms() - start_ms);
      opens += watch.Take();
      dlg.DestroyWindow();
    }
    const Exchanges ex = exchanges_since(seq);
    reports += static_cast<double>(ex.reports);
    rounds += static_cast<double>(ex.identity_rounds);
    sim::close_store();
    fs::remove_all(dir);
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["read_tx"] = reads / n;
  state.counters["write_tx"] = writes / n;
  state.counters["exchanges"] = reports / n;
  state.counters["identity_rounds"] = rounds / n;
  state.counters["lang_opens"] = opens / n;
  state.counters["sim_ms"] = sim_ms / n;
}
BENCHMARK(BM_HeadlessStart)->ArgName("pct_only")->Arg(Demo)->Arg(PctOnly)->Unit(benchmark::kMillisecond);

// "<width>x<height>" of a PNG file, from its header.
std::string png_size(const fs::path& file) {
  unsigned char header[24] = {};
  std::ifstream(file, std::ios::binary).read(reinterpret_cast<char*>(header), sizeof header);
  auto big_endian = [&](int at) {
    return (unsigned{header[at]} << 24) | (unsigned{header[at + 1]} << 16) | (unsigned{header[at + 2]} << 8) |
           header[at + 3];
  };
  return std::to_string(big_endian(16)) + "x" + std::to_string(big_endian(20));
}

// What a program wrote into its VELMORA_DEVICE_CPU_FILE, in seconds.
double device_cpu_seconds(const fs::path& file) {
  long long ns = 0;
  std::ifstream(file) >> ns;
  return static_cast<double>(ns) * 1e-9;
}

void BM_StartCpuAgainstMinimalDialog(benchmark::State& state) {
  platform::os::set_virtual_clock(false);
  double program = 0, devices = 0, dialog = 0, reports = 0, opens = 0;
  for (auto _ : state) {
    const fs::path dir = make_machine(Demo);
    sim::close_store();
    const std::string velmora = program_copy(dir);
    OpenWatch watch(dir / "program" / "lang");
    const auto shot = (dir / "shot.png").string();
    const auto device_cpu = (dir / "device-cpu").string();
    const auto seq = sim::last_event_seq();
    program += bench::run_child(velmora, {},
                                {"QT_QPA_PLATFORM=offscreen", "VELMORA_SCREENSHOT=" + shot,
                                 "VELMORA_DEVICE_CPU_FILE=" + device_cpu})
                   .cpu_seconds;
    devices += device_cpu_seconds(device_cpu);
    opens += watch.Take();
    reports += static_cast<double>(exchanges_since(seq).reports);
    dialog += bench::run_child(bench::built_program("minimal_qt_dialog"), {},
                               {"QT_QPA_PLATFORM=offscreen", "VELMORA_SCREENSHOT=" + shot,
                                "VELMORA_DIALOG_SIZE=" + png_size(shot)})
                  .cpu_seconds;
    sim::close_store();
    fs::remove_all(dir);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["program_cpu_ms"] = program / n * 1e3;
  state.counters["devices_cpu_ms"] = devices / n * 1e3;
  state.counters["dialog_cpu_ms"] = dialog / n * 1e3;
  // The target: at most 2.
  state.counters["ratio"] = (program - devices) / dialog;
  state.counters["exchanges"] = reports / n;
  state.counters["lang_opens"] = opens / n;
}
BENCHMARK(BM_StartCpuAgainstMinimalDialog)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
