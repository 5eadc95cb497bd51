// resfiltcheck and beepcheck run as programs: their one output line, marker
// file and exit code for each situation.
#include <gtest/gtest.h>

#include <filesystem>

#include <sim/faults.h>
#include <sim/hardware.h>

#include "tool_machine.h"

namespace tools_test {
namespace {

// What one tool run should produce: its stdout, its marker file content (nullopt for no file) and
// its exit code.
struct Answer {
  std::string out;
  std::optional<std::string> marker;
  int exit_code;
};

// Compares a finished run with want; stderr is printed only when the exit code differs.
void expect_answer(const velmora_test::RunResult& run, const std::optional<std::string>& marker, const Answer& want) {
  EXPECT_EQ(run.out, want.out);
  EXPECT_EQ(marker, want.marker);
  EXPECT_EQ(run.exit_code, want.exit_code) << run.err;
}

// One resfiltcheck situation; name becomes the test name suffix through the instantiation's name
// generator.
struct FilterCase {
  const char* name;
  json devices;
  json drivers;
  Answer answer;
};

class ResFiltCheck : public ToolMachine, public ::testing::WithParamInterface<FilterCase> {};

// Builds the machine from the case's devices and installed drivers, runs resfiltcheck with no
// arguments and reads filter.txt from the working directory.
TEST_P(ResFiltCheck, AnswersWhetherTheFilterDriverWorks) {
  start(GetParam().devices, GetParam().drivers);
  const auto run = this->run("resfiltcheck");
  expect_answer(run, marker("filter.txt"), GetParam().answer);
}

// Only a USB resistive panel with filtering on and ResFilt installed gives exit 0 and "ok" in
// filter.txt. A PCT-only machine says there is no panel, and every other case prints nothing and
// exits 1.
const Answer kNoPanel{"There is no touch panel.\n", std::nullopt, 1};
const Answer kFilterWorks{"Filter driver exitst.\n", "ok", 0};
const Answer kNoFilter{"", std::nullopt, 1};

INSTANTIATE_TEST_SUITE_P(
    Situations, ResFiltCheck,
    ::testing::Values(FilterCase{"NoPanel", json::array({pct()}), {"ResFilt"}, kNoPanel},
                      FilterCase{"FilteredPanel", json::array({resistive_usb(true)}), {"ResFilt"}, kFilterWorks},
                      FilterCase{"DriverMissing", json::array({resistive_usb(true)}), json::array(), kNoFilter},
                      FilterCase{"NothingFiltered", json::array({resistive_usb(false)}), {"ResFilt"}, kNoFilter},
                      FilterCase{"SerialPanelOnly", json::array({resistive_serial("COM1")}), {"ResFilt"}, kNoFilter}),
    [](const auto& info) { return std::string(info.param.name); });

// A collection entry carrying a device description, to be placed in a panel through panel_with.
json beep_collection(const std::string& name, const std::string& description) {
  return {{"name", name}, {"description", description}};
}

// An unfiltered USB resistive panel whose collections are replaced; entries may be plain class
// names or objects made by beep_collection.
json panel_with(json collections) {
  json panel = resistive_usb();
  panel["collections"] = std::move(collections);
  return panel;
}

// beepcheck's exit codes run the other way from resfiltcheck's: present gives exit 1 and "ok" in
// beep.txt, absent gives exit 0 and no marker.
const Answer kBeep{"There is touch panel beep.\n", "ok", 1};
const Answer kNoBeep{"There is no touch panel beep.\n", std::nullopt, 0};

struct BeepCase {
  const char* name;
  json devices;
  Answer answer;
};

class BeepCheck : public ToolMachine, public ::testing::WithParamInterface<BeepCase> {};

// The description sits in a vendor or a mouse collection and matches as a case-sensitive
// substring, so "USB Touch Panel Beep Device (2)" counts and the all-lowercase one does not.
TEST_P(BeepCheck, FindsTheBeepDeviceInAnyClass) {
  start(GetParam().devices);
  const auto run = this->run("beepcheck");
  expect_answer(run, marker("beep.txt"), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, BeepCheck,
    ::testing::Values(
        BeepCase{"NoneAttached", json::array({pct(), resistive_usb()}), kNoBeep},
        BeepCase{"HidClass", json::array({panel_with({beep_collection("vendor", "Touch Panel Beep Device"), "mouse"})}),
                 kBeep},
        BeepCase{"MouseClass",
                 json::array({panel_with({"vendor", beep_collection("mouse", "USB Touch Panel Beep Device (2)")})}),
                 kBeep},
        BeepCase{"OtherCase", json::array({panel_with({beep_collection("vendor", "touch panel beep device"), "mouse"})}),
                 kNoBeep}),
    [](const auto& info) { return std::string(info.param.name); });

using BeepCheckMachine = ToolMachine;

// The panel is unplugged after the machine is built, so a device that is listed but no longer
// present must not count.
TEST_F(BeepCheckMachine, IgnoresADeviceThatIsNoLongerPresent) {
  start(json::array({panel_with({beep_collection("vendor", "Touch Panel Beep Device")})}));
  sim::hardware::unplug(sim::hardware::records().front()["id"].get<std::string>());
  const auto run = this->run("beepcheck");
  expect_answer(run, marker("beep.txt"), kNoBeep);
}

// A device list that fails is answered as if the beep device were present.
TEST_F(BeepCheckMachine, AnswersPresentWhenTheDeviceListCannotBeMade) {
  start(json::array());
  sim::faults::set_device_lists_fail(true);
  const auto run = this->run("beepcheck");
  expect_answer(run, marker("beep.txt"), kBeep);
}

// A marker path taken by a directory cannot be written; the answer stands.
TEST_F(BeepCheckMachine, AnswersAlthoughTheMarkerCannotBeWritten) {
  // Directories at both marker paths make the file opens fail; each tool must still print its
  // line, return its code and write nothing to stderr.
  start(json::array({panel_with({beep_collection("vendor", "Touch Panel Beep Device")})}), {"ResFilt"});
  std::filesystem::create_directory("beep.txt");
  std::filesystem::create_directory("filter.txt");
  const auto beep = run("beepcheck");
  EXPECT_EQ(beep.out, kBeep.out);
  EXPECT_EQ(beep.exit_code, kBeep.exit_code);
  EXPECT_TRUE(beep.err.empty()) << beep.err;

  // Turning on the filter in the first panel's controller gives resfiltcheck its success case
  // without rebuilding the machine.
  sim::hardware::update(sim::hardware::records().front()["id"].get<std::string>(),
                        [](json& panel) { panel["controller"]["filter"] = true; });
  const auto filter = run("resfiltcheck");
  EXPECT_EQ(filter.out, kFilterWorks.out);
  EXPECT_EQ(filter.exit_code, kFilterWorks.exit_code);
  EXPECT_TRUE(filter.err.empty()) << filter.err;
}

}  // namespace
}  // namespace tools_test
