// The Linux hid backend against the machine's controllers on a umockdev bus:
// what it lists, what its exchanges do to the controller, and how faults,
// unplugs and a node it may not open show.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "bus_probe.h"
#include "platform/hid.h"
#include "sim/hardware.h"
#include "velmora_test/machine_test.h"

namespace {

using nlohmann::json;
using velmora_test::BusProbe;

// The report id of the firmware-id exchanges; the answer checked at the end of
// FeatureReportsReachTheControllerAsThroughTheMachine starts with it.
const std::string kFirmwareId = "F2";

// A report of the collection's full length: the bytes given, then zeros.
std::string full_report(const std::string& head, std::size_t length = 64) {
  std::string hex = head;
  // Two hex digits a byte, so full_report("07") is "07" followed by 126 zeros, 64 bytes; a head
  // longer than the length is cut.
  hex.resize(length * 2, '0');
  return hex;
}

// The machine's collections of a controller, in record order.
std::vector<sim::hardware::Node> machine_collections(const std::string& device_id) {
  std::vector<sim::hardware::Node> out;
  // Nodes with a collection below 0 are skipped, so only collection entries are matched against
  // the interfaces the bus lists.
  for (const auto& node : sim::hardware::tree()->nodes)
    if (node.device_id == device_id && node.collection >= 0) out.push_back(node);
  return out;
}

// Keeps the listed interfaces of one product of the machine's vendor in the order the probe gave
// them; a failed list fails the test and gives an empty result.
std::vector<json> bus_interfaces(BusProbe& probe, std::uint16_t product) {
  const json answer = probe.ask("list");
  EXPECT_TRUE(answer["ok"]) << answer.dump();
  std::vector<json> out;
  for (const auto& entry : answer.value("interfaces", json::array()))
    if (entry.value("vendor", 0) == sim::hardware::kPctVendor && entry.value("product", 0) == product) out.push_back(entry);
  return out;
}

// The 11 characters after the last '#' before the class GUID, the piece the libraries take for a
// controller's id; a controller's collections must agree there and two controllers must not.
std::string instance_piece(const std::string& path) {
  const auto end = path.rfind("#{");
  return path.substr(path.rfind('#', end - 1) + 1, 11);
}

class HidrawBusTest : public velmora_test::MachineTest {
 protected:
  // The skip comes before the base SetUp, so where the bus cannot run no machine is prepared.
  void SetUp() override {
    if (const auto reason = BusProbe::unavailable()) GTEST_SKIP() << *reason;
    MachineTest::SetUp();
  }

  // The bus path of a controller's collection with the given usage.
  static std::string path_of(const std::vector<json>& interfaces, std::uint16_t page, std::uint16_t usage) {
    // The first entry with that usage; a missing one fails the test and gives an empty path, so
    // the requests made with it fail as well.
    for (const auto& entry : interfaces)
      if (entry["usage_page"] == page && entry["usage"] == usage) return entry["path"];
    ADD_FAILURE() << "no collection " << page << "/" << usage;
    return {};
  }

  // Unlike device_exchanges nothing is padded: the test that compares two runs through this sends
  // full-length reports in both.
  std::vector<std::string> exchanges(const std::string& device_id) const {
    std::vector<std::string> out;
    for (const auto& event : events())
      if (event.target == device_id && (event.kind == "set_feature" || event.kind == "get_feature"))
        out.push_back(event.kind + " " + event.payload);
    return out;
  }
};

// The bus passes on its command's exit status (7 here, after the command finds a hidraw node and
// UMOCKDEV_DIR set), answers 127 for a command it cannot run and 2 for an unknown layout.
TEST_F(HidrawBusTest, RunsItsCommandInsideTheTestbedAndEndsWithItsStatus) {
  const auto run = velmora_test::run_program(
      "velmora-hidbus", {"--", "sh", "-c", "test -e /sys/class/hidraw/hidraw0 && test -n \"$UMOCKDEV_DIR\" && exit 7"});
  EXPECT_EQ(run.exit_code, 7) << run.err;
  EXPECT_EQ(velmora_test::run_program("velmora-hidbus", {"--", "/nonexistent/command"}).exit_code, 127);
  EXPECT_EQ(velmora_test::run_program("velmora-hidbus", {"--layout", "sideways", "--", "true"}).exit_code, 2);
}

// Wine names a collection's instance after its device's serial: controllers
// sharing one would read as one controller.
TEST_F(HidrawBusTest, EachControllerCarriesTheSerialOfItsMachineInstance) {
  const auto run = velmora_test::run_program("velmora-hidbus", {"--", "sh", "-c", "cat /sys/class/hidraw/*/device/uevent"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::vector<std::string> serials;
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("HID_UNIQ=")) serials.push_back(line.substr(9));
  std::vector<std::string> expected;
  for (const char* id : {"pct1", "pct2"}) {
    const std::string instance = machine_collections(id).front().instance_id;  // HID\...\7&2A3B4C5D&0&0000
    // rfind finds the last backslash, and +3 skips it and "7&", so the 8 characters taken are the
    // serial, "2A3B4C5D" in the example above.
    expected.push_back(instance.substr(instance.rfind('\\') + 3, 8));
  }
  EXPECT_EQ(serials, expected);
  // Equal serials would make the two controllers read as one, which the test exists to rule out.
  EXPECT_NE(expected[0], expected[1]);
}

// Each test runs once for every layout handed to the bus through --layout.
class HidrawBusLayouts : public HidrawBusTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(HidrawBusLayouts, ListsEveryCollectionWithTheMachinesLengths) {
  BusProbe probe(GetParam());
  for (const char* id : {"pct1", "pct2"}) {
    SCOPED_TRACE(id);
    const auto collections = machine_collections(id);
    const auto interfaces = bus_interfaces(probe, collections.front().product_id);
    ASSERT_EQ(interfaces.size(), collections.size());
    for (std::size_t i = 0; i < collections.size(); ++i) {
      const auto& want = collections[i];
      const auto& got = interfaces[i];
      SCOPED_TRACE(got.dump());
      EXPECT_EQ(got["usage_page"], want.usage_page);
      EXPECT_EQ(got["usage"], want.usage);
      EXPECT_EQ(got["input"], want.input_length);
      EXPECT_EQ(got["output"], want.output_length);
      EXPECT_EQ(got["feature"], want.feature_length);
      EXPECT_EQ(got["version"], want.version);
      const std::string path = got["path"];
      // The "interface" layout numbers paths &COL01, &COL02, … from 1, the "collection" layout
      // &MI_00, &MI_01, … from 0; the second collection thus gives &COL02 or &MI_01.
      const std::string number = "0" + std::to_string(i + (GetParam() == "interface" ? 1 : 0));
      EXPECT_NE(path.find(GetParam() == "interface" ? "&COL" + number + "#" : "&MI_" + number + "#"), std::string::npos);
      EXPECT_EQ(instance_piece(path), instance_piece(interfaces[0]["path"]));
    }
  }
  // Collections of one controller share their instance piece while the controllers 0x0101 and
  // 0x0102 must differ in it.
  EXPECT_NE(instance_piece(bus_interfaces(probe, 0x0101)[0]["path"]), instance_piece(bus_interfaces(probe, 0x0102)[0]["path"]));
  // finish returns the bus's exit status, 0 once the probe has ended on its closed input.
  EXPECT_EQ(probe.finish(), 0);
}

// The layout itself becomes the suffix of each test's name.
INSTANTIATE_TEST_SUITE_P(Layouts, HidrawBusLayouts, ::testing::Values("interface", "collection"),
                         [](const auto& info) { return info.param; });

// The same exchanges through the hidraw backend and through the machine's own
// backend reach the controller as the same bytes and bring the same answers.
TEST_F(HidrawBusTest, FeatureReportsReachTheControllerAsThroughTheMachine) {
  // The order of the steps matters: the later gets answer from the state the sets before them
  // left, so both runs must take them in this order.
  const std::vector<std::pair<std::string, std::string>> steps = {
      {"get", full_report(kFirmwareId)}, {"set", full_report("0891020082" "90")},
      {"set", full_report("06730C")},    {"get", full_report("07")}};
  std::vector<json> bus_answers;
  {
    BusProbe probe;
    const std::string path = path_of(bus_interfaces(probe, 0x0101), 0x0D, 0x04);
    for (const auto& [verb, report] : steps) bus_answers.push_back(probe.ask(verb + " " + path + " " + report));
    EXPECT_EQ(probe.finish(), 0);
  }
  // The hidraw run's exchanges are taken before reinit, so that the second run's list can be
  // compared with them below.
  const auto over_hidraw = exchanges("pct1");

  reinit(profile());
  std::vector<json> machine_answers;
  const auto device = platform::hid::open(machine_collections("pct1")[0].interface_path, platform::hid::Access::ReadWrite);
  for (const auto& [verb, report] : steps) {
    std::vector<std::uint8_t> bytes;
    // Two hex digits a byte, the same conversion the probe makes of its get and set arguments.
    for (std::size_t i = 0; i < report.size(); i += 2) bytes.push_back(static_cast<std::uint8_t>(std::stoul(report.substr(i, 2), nullptr, 16)));
    const bool ok = verb == "set" ? platform::hid::set_feature(device, bytes) : platform::hid::get_feature(device, bytes);
    json answer{{"ok", ok}};
    if (ok && verb == "get") answer["bytes"] = sim::hex_bytes(bytes);
    machine_answers.push_back(answer);
  }
  EXPECT_EQ(over_hidraw, exchanges("pct1"));
  EXPECT_EQ(bus_answers, machine_answers);
  ASSERT_EQ(bus_answers.size(), 4u);
  // Hex answers take 3 characters a byte: characters 0 to 13 are bytes 0 to 4, and characters 12
  // and 13 are byte 4.
  EXPECT_EQ(bus_answers[0]["bytes"].get<std::string>().substr(0, 14), "F2 83 01 12 30");  // firmware id 0x30120183
  EXPECT_EQ(bus_answers[3]["bytes"].get<std::string>().substr(12, 2), "90");           // in maintenance mode now
}

TEST_F(HidrawBusTest, FeatureReportsFollowTheCollectionsIdsAndLength) {
  BusProbe probe;
  const auto interfaces = bus_interfaces(probe, 0x0101);
  const std::string digitizer = path_of(interfaces, 0x0D, 0x04), mouse = path_of(interfaces, 0x01, 0x02);
  // A short report goes out padded to the collection's feature length, as Windows sends it.
  EXPECT_TRUE(probe.ask("set " + digitizer + " 0891020082")["ok"]);
  // Neither a report the collection does not declare nor a longer one reaches the controller.
  EXPECT_FALSE(probe.ask("set " + mouse + " " + full_report("0891020082", 8))["ok"]);
  // 65 bytes is one more than the digitizer's 64-byte feature length that the check below shows.
  EXPECT_FALSE(probe.ask("set " + digitizer + " " + full_report("0891020082", 65))["ok"]);
  EXPECT_FALSE(probe.ask("get " + digitizer + " 05")["ok"]);
  EXPECT_EQ(probe.finish(), 0);
  // Of the four requests only the short set reaches the controller, as 08 91 02 00 82 followed by
  // 59 zero bytes, 64 in all.
  EXPECT_EQ(reports_sent("pct1"), std::vector<std::string>{sim::hex_bytes(std::vector<std::uint8_t>{
                                      0x08, 0x91, 0x02, 0x00, 0x82, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                      0,    0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                      0,    0,    0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})});
}

TEST_F(HidrawBusTest, FaultsAndUnplugsFailHonestly) {
  BusProbe probe;
  const std::string path = path_of(bus_interfaces(probe, 0x0101), 0x0D, 0x04);
  const std::string get_id = "get " + path + " " + full_report(kFirmwareId);
  std::string reason;
  // The first get meets the fault and fails; the identical get after it succeeds, so the failure
  // came from the fault and not from a broken probe.
  ASSERT_TRUE(sim::hardware::set_fault("pct1", "fail-next=1", reason)) << reason;
  EXPECT_FALSE(probe.ask(get_id)["ok"]);
  EXPECT_TRUE(probe.ask(get_id)["ok"]);

  // watch must come before the unplug: a remove event sent earlier is never seen, and wait would
  // return only after the probe's 30-second limit.
  ASSERT_TRUE(probe.ask("watch")["ok"]);
  ASSERT_TRUE(sim::hardware::unplug("pct1"));
  ASSERT_TRUE(probe.ask("wait remove")["ok"]);
  EXPECT_TRUE(bus_interfaces(probe, 0x0101).empty());
  // The removed controller's path now fails, while the other controller is still listed with all
  // its collections.
  EXPECT_FALSE(probe.ask(get_id)["ok"]);
  EXPECT_EQ(bus_interfaces(probe, 0x0102).size(), machine_collections("pct2").size());

  // The check below looks this controller up in the machine as pct3.
  plug(R"({"kind": "pct", "pid": "0x0103"})"_json);
  const json added = probe.ask("wait add");
  // The bus's stderr goes into the message, since a wait that timed out says nothing else.
  ASSERT_TRUE(added["ok"]) << added.dump() << probe.errors();
  EXPECT_EQ(bus_interfaces(probe, 0x0103).size(), machine_collections("pct3").size());
  EXPECT_EQ(probe.finish(), 0);
}

// The exchange that drops the controller off the bus is the bus's own: it
// fails, and the bus takes the controller away.
TEST_F(HidrawBusTest, ControllerThatDropsOffDuringAnExchangeLeavesTheBus) {
  BusProbe probe;
  const std::string path = path_of(bus_interfaces(probe, 0x0101), 0x0D, 0x04);
  std::string reason;
  // With this fault the controller drops off at the next exchange, so the get itself fails and the
  // remove event follows it.
  ASSERT_TRUE(sim::hardware::set_fault("pct1", "unplug-at=1", reason)) << reason;
  ASSERT_TRUE(probe.ask("watch")["ok"]);
  EXPECT_FALSE(probe.ask("get " + path + " " + full_report(kFirmwareId))["ok"]);
  ASSERT_TRUE(probe.ask("wait remove")["ok"]);
  EXPECT_TRUE(bus_interfaces(probe, 0x0101).empty());
  EXPECT_EQ(probe.finish(), 0);
}

// Two programs exchanging reports with one controller at once both get their answers.
TEST_F(HidrawBusTest, TwoProgramsAtOnceBothGetTheirAnswers) {
  std::string path;
  {
    BusProbe probe;
    // Only the path is taken from this short-lived probe; the run below starts a bus of its own.
    path = path_of(bus_interfaces(probe, 0x0101), 0x0D, 0x04);
  }
  mark_events();
  const std::string probe = (velmora_test::bin_dir() / "velmora-hidprobe").string();
  ::setenv("PROBE_COMMAND", ("get " + path + " " + full_report(kFirmwareId)).c_str(), 1);
  // Inside the bus the shell gets machine_dir()/probe as $0 and the probe program as $1: it writes
  // the get command 40 times into $0.in, runs two probes on that file at once, one in the
  // background, and counts the lines with "ok":true across both outputs.
  const auto run = velmora_test::run_program(
      "velmora-hidbus", {"--", "sh", "-c",
                         "for i in $(seq 40); do printf '%s\\n' \"$PROBE_COMMAND\"; done > \"$0.in\"; "
                         "\"$1\" < \"$0.in\" > \"$0.a\" & \"$1\" < \"$0.in\" > \"$0.b\"; wait; "
                         "cat \"$0.a\" \"$0.b\" | grep -c '\"ok\":true'; rm -f \"$0.in\" \"$0.a\" \"$0.b\"",
                         (std::filesystem::path(machine_dir()) / "probe").string(), probe});
  ::unsetenv("PROBE_COMMAND");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // 40 commands for each of two probes gives 80 when neither lost an answer, and the controller
  // must have answered all 80.
  EXPECT_EQ(run.out, "80\n") << run.err;
  EXPECT_EQ(reports_answered("pct1").size(), 80u);
}

// hidraw has no indexed strings; the backend reads them from the USB device.
TEST_F(HidrawBusTest, IndexedStringComesThroughUsbfs) {
  BusProbe probe;
  // Index 129 is asked of controller 0x0102's vendor collection and of 0x0101's digitizer, and
  // only the first is expected to answer.
  const json direct = probe.ask("string " + path_of(bus_interfaces(probe, 0x0102), 0xFF00, 0x8801) + " 129");
  const json maintenance = probe.ask("string " + path_of(bus_interfaces(probe, 0x0101), 0x0D, 0x04) + " 129");
  EXPECT_EQ(probe.finish(), 0);
  ASSERT_TRUE(direct["ok"]) << direct.dump();
  EXPECT_EQ(direct["units"], json::array({'X', 'M', 0x0A0B, 0x0C0D}));
  EXPECT_FALSE(maintenance["ok"]);  // the maintenance family keeps its ids in report F4
  // A single indexed_string event: the digitizer's request failed without reaching the device.
  EXPECT_EQ(events("indexed_string").size(), 1u);
}

TEST_F(HidrawBusTest, NodeWithoutAccessGivesAClearError) {
  BusProbe probe;
  const std::string path = path_of(bus_interfaces(probe, 0x0101), 0x0D, 0x04);
  // The node becomes one the probe process cannot open, and as root the probe also runs as nobody
  // from here on.
  ASSERT_TRUE(probe.ask("deny-access /dev/hidraw0")["ok"]);
  EXPECT_FALSE(probe.ask("get " + path + " " + full_report(kFirmwareId))["ok"]);
  // Listing opens no node, so the controller is still listed.
  EXPECT_FALSE(bus_interfaces(probe, 0x0101).empty());
  EXPECT_EQ(probe.finish(), 0);
  // finish has reaped the bus, so its stderr file holds the backend's open error in full by now.
  EXPECT_NE(probe.errors().find("cannot open /dev/hidraw0 for reading and writing: Permission denied"), std::string::npos)
      << probe.errors();
  // Nothing reached the controller: the denied open failed before any exchange.
  EXPECT_TRUE(reports_answered("pct1").empty());
}

}  // namespace
