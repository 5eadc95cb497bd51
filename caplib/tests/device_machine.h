// A fresh simulated machine per test for the device and driver checks:
// machines are described as lists of PCT controllers (class 0 or 1, their
// collections with optional descriptions, revision, problems) and OS fields.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "velmora_test/machine_test.h"

namespace caplib_device_test {

using nlohmann::json;

// A collection of a controller: its name, or its name with a description.
json collection(const std::string& name, const std::string& description);

// A PCT controller of protocol class 1 (maintenance framing) or a direct one,
// with its USB revision (0x3100 adds "REV_3100" to its hardware ids).
json controller(bool class1, json collections, unsigned revision = 0x0100, unsigned product = 0x0101);

inline const json kWindows10 = {{"major", 10}, {"minor", 0}, {"product_type", 1}};
inline const json kServer2016 = {{"major", 10}, {"minor", 0}, {"product_type", 3}};
inline const json kWindowsXp = {{"major", 5}, {"minor", 1}, {"product_type", 1}};

class DeviceMachine : public velmora_test::MachineTest {
 protected:
  nlohmann::json profile() const override;

  // Rebuilds the machine with these controllers and enumerates them.
  void start(const json& controllers, const json& os = kWindows10, bool service = true);
  // Installs the filter driver package shipped beside the programs on every
  // PCT mouse, as the installer does.
  void install_filter_driver();
  bool filter_driver_installed() const;

  // Payloads of events of a kind, optionally for one target only.
  std::vector<std::string> payloads(std::string_view kind, std::string_view target = {}) const;
  // "target payload" of every event of a kind.
  std::vector<std::string> happenings(std::string_view kind) const;
};

}  // namespace caplib_device_test
