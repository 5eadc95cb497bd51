/*
 * Builds a fresh simulated machine for each test in its own temporary directory, which is passed
 * on through VELMORA_MACHINE, runs it on the virtual clock, and removes it in TearDown. mark
 * stores the last event sequence number and the clock reading. events, sent and elapsed_ms count
 * only what came after that mark, so tests call mark after setup they want left out. frame and
 * mode_switch build the expected hex reports.
 */
#include "caplib_machine.h"

#include <cstdlib>
#include <fstream>

#include <platform/os.h>
#include <sim/events.h>
#include <sim/machine.h>
#include <sim/store.h>

#include "caplib/caplib.h"

namespace caplib_test {

json pct(std::uint32_t firmware_id, json collections, json firmware) {
  if (!firmware.is_object()) firmware = json::object();
  // firmware_id always overrides a key of that name in the given firmware object.
  firmware["firmware_id"] = firmware_id;
  return {{"kind", "pct"}, {"collections", collections}, {"firmware", firmware}};
}

void CaplibMachine::start(const json& devices, const json& os) {
  std::string pattern = (std::filesystem::temp_directory_path() / "caplib-test-XXXXXX").string();
  // mkdtemp fills in the X's in place, so pattern becomes the created directory's path.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  directory_ = pattern;
  setenv("VELMORA_MACHINE", directory_.c_str(), 1);
  platform::os::set_virtual_clock(true);
  json profile{{"name", "caplib-test"}, {"devices", devices}};
  if (!os.empty()) profile["os"] = os;
  sim::init_machine(profile, true);
  // Enumerates before the mark, so enumeration's reports and clock time are not counted.
  ReenumPCTDevice(0);
  mark();
}

void CaplibMachine::TearDown() {
  sim::close_store();
  if (!directory_.empty()) std::filesystem::remove_all(directory_);
}

void CaplibMachine::break_store() {
  sim::close_store();
  std::filesystem::remove_all(directory_);
  std::filesystem::create_directories(directory_);
  // The store file becomes plain text, so every later open of it fails.
  std::ofstream(directory_ / std::string(sim::kStoreFile)) << "not a database, not at all, just text";
}

std::vector<std::string> CaplibMachine::events(const std::string& kind, const std::string& device) const {
  std::vector<std::string> out;
  for (const auto& e : sim::events_since(since_, kind))
    if (e.target == device) out.push_back(e.payload);
  return out;
}

std::vector<std::string> CaplibMachine::sent(const std::string& device) const { return events("set_feature", device); }

void CaplibMachine::mark() {
  since_ = sim::last_event_seq();
  clock_mark_ = platform::os::now_ms();
}

std::uint64_t CaplibMachine::elapsed_ms() const { return platform::os::now_ms() - clock_mark_; }

std::string frame(std::initializer_list<std::uint8_t> head, std::size_t length) {
  std::vector<std::uint8_t> bytes(length, 0);
  std::copy(head.begin(), head.end(), bytes.begin());
  return sim::hex_bytes(bytes);
}

std::vector<std::string> mode_switch(std::uint8_t mode) {
  // The mode-switch report, then the mode read padded to 8 bytes instead of 64.
  return {frame({0x08, 0x91, 0x02, 0x00, 0x82, mode}), frame({0x06, 0x73, 0x0C}, 8)};
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace caplib_test
