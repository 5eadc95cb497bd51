/*
 * Gives each test its own simulated machine. SetUp creates a unique temporary folder, passes it
 * and the virtual clock to child processes through the environment, switches this process to the
 * virtual clock and builds the machine from the fixture's profile. Event queries read the log
 * after a remembered sequence number, which reinit and mark_events move forward. TearDown closes
 * the store and deletes the folder.
 */
#include "velmora_test/machine_test.h"

#include <sys/stat.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/os.h"
#include "sim/hardware.h"
#include "sim/machine.h"
#include "sim/store.h"

namespace velmora_test {

nlohmann::json builtin_profile(const std::string& name) {
  auto profile = sim::find_profile(name);
  // An unknown profile name throws instead of yielding an empty profile.
  if (!profile) throw std::runtime_error("no built-in profile " + name);
  return *profile;
}

nlohmann::json MachineTest::profile() const { return builtin_profile("demo"); }

void MachineTest::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velmora-machine-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so pattern then holds the name of the folder it made; on
  // failure FAIL returns from SetUp before any environment variable is set.
  if (!::mkdtemp(pattern.data())) FAIL() << "cannot create a temporary machine directory";
  dir_ = pattern;
  ::setenv("VELMORA_MACHINE", dir_.c_str(), 1);
  ::setenv("VELMORA_CLOCK", "virtual", 1);  // children run on the virtual clock too
  platform::os::set_virtual_clock(true);
  reinit(profile());
}

void MachineTest::TearDown() {
  sim::close_store();
  std::error_code ec;
  // Errors from removing the folder stay in ec, so a failed cleanup does not fail the test.
  std::filesystem::remove_all(dir_, ec);
}

void MachineTest::reinit(const nlohmann::json& profile) {
  sim::init_machine(profile, true);
  // Events logged while the machine is built fall behind the mark, so events() starts empty.
  mark_events();
}

void MachineTest::set_machine_writable(bool writable) {
  // The store is closed before the modes change; files become 0444 and the folder 0555, or owner
  // read-write 0600 and 0700 again.
  sim::close_store();
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    if (entry.is_regular_file()) ::chmod(entry.path().c_str(), writable ? 0600 : 0444);
  ::chmod(dir_.c_str(), writable ? 0700 : 0555);
}

std::string MachineTest::plug(const nlohmann::json& entry) { return sim::hardware::plug(entry); }

std::vector<sim::Event> MachineTest::events(std::string_view kind) const { return sim::events_since(mark_, kind); }

void MachineTest::mark_events() { mark_ = sim::last_event_seq(); }

std::vector<std::string> MachineTest::payloads(std::string_view kind, std::string_view device_id) const {
  std::vector<std::string> out;
  // Keeps the payloads of the events of that kind since the mark whose target is exactly the
  // device id.
  for (const auto& event : events(kind))
    if (event.target == device_id) out.push_back(event.payload);
  return out;
}

std::vector<std::string> MachineTest::reports_sent(std::string_view device_id) const {
  return payloads("set_feature", device_id);
}

std::vector<std::string> MachineTest::reports_answered(std::string_view device_id) const {
  return payloads("get_feature", device_id);
}

}  // namespace velmora_test
