/*
 * Builds the simulated machines and device records that the tool tests use, runs the tools from a
 * per-test temporary directory, and reads back their marker files, their recorded events and the
 * driver store. SetUp creates that directory and makes it current after the base fixture's setup;
 * TearDown returns to the previous directory and deletes it before the base teardown, so marker
 * files never outlive a test. The store helpers write and probe .inf and driver files under the
 * platform system root.
 */
#include "tool_machine.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <platform/devices.h>
#include <platform/profile.h>

namespace tools_test {

namespace fs = std::filesystem;

// A PCT device record; rev is fixed here, and tests that need another revision overwrite it after
// the call.
json pct(unsigned firmware_id, json collections) {
  return {{"kind", "pct"},
          {"rev", 0x3100},
          {"collections", std::move(collections)},
          {"firmware", {{"firmware_id", firmware_id}}}};
}

// filtered becomes controller.filter, the flag that decides whether resfiltcheck finds a working
// filter.
json resistive_usb(bool filtered) {
  return {{"kind", "resistive"}, {"bus", "usb"}, {"controller", {{"filter", filtered}}}};
}

json resistive_serial(const std::string& port) { return {{"kind", "resistive"}, {"bus", "rs232"}, {"port", port}}; }

// The base profile is empty; tests build their actual machine through start.
json ToolMachine::profile() const { return velmora_test::builtin_profile("empty"); }

void ToolMachine::SetUp() {
  velmora_test::MachineTest::SetUp();
  // mkdtemp replaces the XXXXXX in place, so pattern ends up naming the created directory; a null
  // return fails the setup.
  std::string pattern = (fs::temp_directory_path() / "velmora-tool-cwd-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  work_dir_ = pattern;
  previous_dir_ = fs::current_path();
  fs::current_path(work_dir_);
}

void ToolMachine::TearDown() {
  std::error_code error;
  // The error_code overloads keep teardown from throwing when the previous directory or the temp
  // tree can no longer be used.
  fs::current_path(previous_dir_, error);
  fs::remove_all(work_dir_, error);
  velmora_test::MachineTest::TearDown();
}

// Each call replaces the whole machine, and every machine gets a window titled velmoraservice with
// the VelmoraServiceWnd class.
void ToolMachine::start(const json& devices, const json& drivers) {
  json machine = velmora_test::builtin_profile("empty");
  machine["devices"] = devices;
  machine["drivers"] = drivers;
  machine["windows"] = json::array({{{"title", "velmoraservice"}, {"class", "VelmoraServiceWnd"}}});
  reinit(machine);
}

velmora_test::RunResult ToolMachine::run(const std::string& tool, const std::vector<std::string>& args) {
  return velmora_test::run_program(tool, args);
}

// Reads the marker from work_dir_ rather than the current directory, so the lookup does not depend
// on where the process currently is.
std::optional<std::string> ToolMachine::marker(const std::string& name) const {
  std::ifstream in(work_dir_ / name, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each event from the base fixture becomes "target payload", the form that the substring counters
// in the tests search.
std::vector<std::string> ToolMachine::happenings(std::string_view kind) const {
  std::vector<std::string> out;
  for (const auto& event : events(kind)) out.push_back(event.target + " " + event.payload);
  return out;
}

// Counts events whose target matches exactly and whose payload starts with payload, for example
// ("pnp", "root", "reenumerate") for rescans.
int ToolMachine::count(std::string_view kind, std::string_view target, std::string_view payload) const {
  int n = 0;
  for (const auto& event : events(kind))
    if (event.target == target && event.payload.starts_with(payload)) ++n;
  return n;
}

// Writes the .inf with CRLF line endings, leaving out DriverVer when driver_ver is empty. Each
// listed file also gets a small "driver <name>" file in System32\Drivers, replacing any existing
// one.
void ToolMachine::store_package(const std::string& oem_name, const std::string& driver_ver,
                                const std::vector<std::string>& files) {
  const fs::path root = platform::devices::system_root();
  std::ofstream inf(root / "Inf" / oem_name, std::ios::binary);
  inf << "[Version]\r\nSignature = \"$WINDOWS NT$\"\r\n";
  if (!driver_ver.empty()) inf << "DriverVer = " << driver_ver << "\r\n";
  inf << "\r\n[SourceDisksFiles]\r\n";
  for (const auto& file : files) {
    inf << file << " = 1\r\n";
    std::ofstream(root / "System32" / "Drivers" / file, std::ios::binary) << "driver " << file;
  }
}

bool ToolMachine::in_store(const std::string& oem_name) const {
  return fs::exists(platform::devices::system_root() / "Inf" / oem_name);
}

bool ToolMachine::driver_file_present(const std::string& file) const {
  return fs::exists(platform::devices::system_root() / "System32" / "Drivers" / file);
}

// Reads DriverVer from the [Version] section of the .inf beside the programs, giving an empty
// string when it is missing; each wide character is converted to one char.
std::string ToolMachine::shipped_version(const std::string& inf) {
  const std::wstring version = platform::profile::read_string(velmora_test::bin_dir() / inf, L"Version", L"DriverVer", L"");
  return std::string(version.begin(), version.end());
}

}  // namespace tools_test
