/*
 * Builds the reslib test machine from an empty built-in profile plus a service window and two
 * resistive panels, "res1" on USB and "res2" on RS-232 COM1, then starts reslib and marks the
 * event log. Tests change or read a panel's controller state through the simulated hardware record
 * under its id. They read back what reached the service window or the serial ports from the
 * recorded events.
 */
#include "res_machine.h"

#include "reslib/reslib.h"
#include "sim/hardware.h"

namespace reslib_test {

nlohmann::json ResMachineTest::profile() const {
  auto p = velmora_test::builtin_profile("empty");
  // The title "velmoraservice" is the target that service_messages filters on.
  p["windows"] = {{{"title", "velmoraservice"}, {"class", "VelmoraServiceWnd"}, {"owner", "service"}}};
  p["devices"] = {{{"kind", "resistive"}, {"bus", "usb"}, {"id", "res1"}},
                  {{"kind", "resistive"}, {"bus", "rs232"}, {"port", "COM1"}, {"id", "res2"}}};
  return p;
}

void ResMachineTest::SetUp() {
  MachineTest::SetUp();
  // Runs only after the base SetUp, so reslib starts on the machine described by profile().
  InitialReslib(0, -1);
  mark_events();
}

void ResMachineTest::change_controller(const std::string& id, const std::function<void(nlohmann::json&)>& change) {
  // The change sees only the "controller" member of the panel's record, and the test fails at once
  // if update returns false.
  ASSERT_TRUE(sim::hardware::update(id, [&](nlohmann::json& r) { change(r["controller"]); }));
}

nlohmann::json ResMachineTest::controller(const std::string& id) const {
  return sim::hardware::record(id).value()["controller"];
}

std::vector<std::string> ResMachineTest::service_messages() const {
  std::vector<std::string> out;
  for (const auto& e : events("message"))
    if (e.target == "velmoraservice") out.push_back(e.payload.substr(0, e.payload.find(' ')));
  return out;
}

std::vector<std::string> ResMachineTest::frames_sent() const {
  std::vector<std::string> out;
  for (const auto& e : events("serial_write")) out.push_back(e.payload);
  return out;
}

}  // namespace reslib_test
