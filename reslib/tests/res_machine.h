// A fresh machine with the resident service, one USB panel ("res1") and one
// RS-232 panel on COM1 ("res2"), and reslib initialised on it.
#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "velmora_test/machine_test.h"

namespace reslib_test {

class ResMachineTest : public velmora_test::MachineTest {
 protected:
  nlohmann::json profile() const override;
  void SetUp() override;

  // Changes the controller state of a panel ("eeprom", "ram", "answers", ...).
  void change_controller(const std::string& id, const std::function<void(nlohmann::json&)>& change);
  nlohmann::json controller(const std::string& id) const;
  // Messages the service window received, as their "msg=XXXX" text.
  std::vector<std::string> service_messages() const;
  // Frames written to the serial ports, as hex text.
  std::vector<std::string> frames_sent() const;
};

}  // namespace reslib_test
