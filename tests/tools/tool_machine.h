// A fresh simulated machine per test for the console tools, run as programs in
// a temporary current directory where they leave their marker files.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "velmora_test/machine_test.h"

namespace tools_test {

using nlohmann::json;

// A PCT controller with its firmware id (maintenance family: 0x3012xxxx)
// whose device stack is complete once the PCT filter driver is installed.
json pct(unsigned firmware_id = 0x30120183, json collections = json{"digitizer", "configuration", "mouse"});
json resistive_usb(bool filtered = false);
json resistive_serial(const std::string& port);

class ToolMachine : public velmora_test::MachineTest {
 protected:
  nlohmann::json profile() const override;
  void SetUp() override;
  void TearDown() override;

  // Rebuilds the machine with these devices and installed drivers.
  void start(const json& devices, const json& drivers = json::array());

  velmora_test::RunResult run(const std::string& tool, const std::vector<std::string>& args = {});
  // Content of a marker file in the current directory; nullopt when absent.
  std::optional<std::string> marker(const std::string& name) const;

  // "target payload" of every event of a kind since the last mark.
  std::vector<std::string> happenings(std::string_view kind) const;
  int count(std::string_view kind, std::string_view target, std::string_view payload) const;

  // Writes a package into the OEM INF store with its driver files in System32\Drivers.
  void store_package(const std::string& oem_name, const std::string& driver_ver, const std::vector<std::string>& files);
  bool in_store(const std::string& oem_name) const;
  bool driver_file_present(const std::string& file) const;
  // The DriverVer of a package shipped beside the programs.
  static std::string shipped_version(const std::string& inf);

 private:
  std::filesystem::path work_dir_;
  std::filesystem::path previous_dir_;
};

}  // namespace tools_test
