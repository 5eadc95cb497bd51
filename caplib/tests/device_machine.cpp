/*
 * Builds the JSON for simulated PCT controllers and runs the DeviceMachine fixture. start rebuilds
 * a fresh machine from the empty profile, enumerates its controllers and then marks the event log,
 * so that the events a test reads come after setup. install_filter_driver marks the log again
 * after its own updates. payloads and happenings turn the events of one kind into strings that
 * tests compare whole.
 */
#include "device_machine.h"

#include <platform/devices.h>
#include <sim/control_models.h>

#include "caplib/caplib.h"

namespace caplib_device_test {

json collection(const std::string& name, const std::string& description) {
  return {{"name", name}, {"description", description}};
}

// class1 only chooses between two firmware ids. The product and revision go into pid and rev, so
// two calls with equal arguments describe identical controllers.
json controller(bool class1, json collections, unsigned revision, unsigned product) {
  return {{"kind", "pct"},
          {"pid", product},
          {"rev", revision},
          {"collections", std::move(collections)},
          {"firmware", {{"firmware_id", class1 ? 0x30120183u : 0x20008170u}}}};
}

json DeviceMachine::profile() const { return velmora_test::builtin_profile("empty"); }

void DeviceMachine::start(const json& controllers, const json& os, bool service) {
  json machine = velmora_test::builtin_profile("empty");
  machine["devices"] = controllers;
  // update merges the given OS fields over the profile's own, so fields not passed keep the
  // profile's values.
  machine["os"].update(os);
  if (service) machine["windows"] = json::array({{{"title", "velmoraservice"}, {"class", "VelmoraServiceWnd"}}});
  reinit(machine);
  // Enumerates at once, so caplib's tables describe the new machine before the test's first call.
  ReenumPCTDevice(0);
  mark_events();
}

void DeviceMachine::install_filter_driver() {
  const auto package = velmora_test::bin_dir() / "capfilt.inf";
  // The buffer is zeroed before each query. Each driver update is forced, and any failure stops
  // the test with the id that failed.
  for (int i = 0; i < GetPCTTouchPanels(); ++i) {
    char id[520] = {};
    GetPCTMouseVidPid(i, id);
    ASSERT_TRUE(platform::devices::update_driver(id, package, true).ok) << id;
  }
  mark_events();
}

bool DeviceMachine::filter_driver_installed() const { return sim::control::driver_installed("capfilt"); }

std::vector<std::string> DeviceMachine::payloads(std::string_view kind, std::string_view target) const {
  std::vector<std::string> out;
  // An empty target keeps every event of the kind. Otherwise the target must match exactly, so a
  // bare collection id does not match an instance id.
  for (const auto& event : events(kind))
    if (target.empty() || event.target == target) out.push_back(event.payload);
  return out;
}

std::vector<std::string> DeviceMachine::happenings(std::string_view kind) const {
  std::vector<std::string> out;
  // Target and payload are joined by one space, for example "root rescan" or "oem0.inf uninstall
  // force".
  for (const auto& event : events(kind)) out.push_back(event.target + " " + event.payload);
  return out;
}

}  // namespace caplib_device_test
