/*
 * Tests the simulated device tree as the platform's HID and device-node calls see it. It covers
 * interface paths and identity, node status after unplug, removal, disabling and reenumeration,
 * feature reports with injected transport faults, when the tree is read again, and virtual time
 * spent waiting on installations. Each test starts from the fixture's profile, drives the machine
 * through sim:: calls or the velmora-sim program, and checks what the platform:: calls report.
 * hid_paths keeps listing order, so index 0 is the first controller's COL01 (the vendor
 * collection) and index 2 its COL03 (the mouse).
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/devices.h"
#include "platform/hid.h"
#include "platform/os.h"
#include "sim/hardware.h"
#include "sim/store.h"
#include "velmora_test/machine_test.h"

namespace hid = platform::hid;
namespace dev = platform::devices;

namespace {

// The demo machine with a fixed first controller (vendor, digitizer, mouse), so
// that the layout below does not follow changes to the demo.
class DeviceTreeTest : public velmora_test::MachineTest {
 protected:
  // Only devices[0]'s collections are replaced; the rest of the demo profile stays. The order
  // given here becomes COL01, COL02, COL03, which the tests index into.
  nlohmann::json profile() const override {
    nlohmann::json demo = velmora_test::builtin_profile("demo");
    demo["devices"][0]["collections"] = {"vendor", "digitizer", "mouse"};
    return demo;
  }
};

// Suffix that ends every HID interface path the tests expect.
const std::string kHidGuid = "{4d1e55b2-f16f-11cf-88cb-001111000030}";

// Keeps only the paths, in listing order, so a test can compare the whole list or count it after
// each change to the machine.
std::vector<std::string> hid_paths() {
  std::vector<std::string> out;
  const auto list = hid::list_interfaces().value();
  for (const auto& i : list) out.push_back(i.path);
  return out;
}

TEST_F(DeviceTreeTest, DemoCollectionsHaveWindowsFormPathsInProfileOrder) {
  const auto list = hid::list_interfaces().value();
  // Paths group by controller and number collections from COL01, and the instance suffix counts
  // with them (COL03 ends in 0002). Index 3 is therefore the second controller's COL01 with its
  // own instance prefix.
  ASSERT_EQ(list.size(), 9u);  // 3 + 4 PCT collections, 2 resistive USB collections
  EXPECT_EQ(list[0].path, "\\\\?\\HID#VID_2575&PID_0101&COL01#7&2A3B4C5D&0&0000#" + kHidGuid);
  EXPECT_EQ(list[2].path, "\\\\?\\HID#VID_2575&PID_0101&COL03#7&2A3B4C5D&0&0002#" + kHidGuid);
  EXPECT_EQ(list[3].path, "\\\\?\\HID#VID_2575&PID_0102&COL01#7&2A3B4C5E&0&0000#" + kHidGuid);
  EXPECT_EQ(list[0].pdo_name, "\\Device\\0000006b");

  // A duplicate PDO name would make the set smaller than the list.
  std::set<std::string> pdos;
  for (const auto& i : list) pdos.insert(i.pdo_name);
  EXPECT_EQ(pdos.size(), list.size()) << "PDO names are unique per node";
}

TEST_F(DeviceTreeTest, CollectionsAnswerIdentityAndNodeProperties) {
  // Each row gives a listing index and what that collection must answer. Row 2's feature length of
  // 0 means it has no feature reports, which the feature-report test relies on.
  struct Case {
    std::size_t index;
    std::uint16_t page, usage, feature_length;
    const char* instance;
    const char* description;
  } cases[] = {
      {0, 0xFF00, 0x8801, 64, "HID\\VID_2575&PID_0101&COL01\\7&2A3B4C5D&0&0000", "HID-compliant vendor-defined device"},
      {1, 0x0D, 0x04, 64, "HID\\VID_2575&PID_0101&COL02\\7&2A3B4C5D&0&0001", "HID-compliant touch screen"},
      {2, 0x01, 0x02, 0, "HID\\VID_2575&PID_0101&COL03\\7&2A3B4C5D&0&0002", "Ambrel PCT Touch Mouse Driver"},  // the demo has the PCT filter driver
      {6, 0x0D, 0x0E, 8, "HID\\VID_2575&PID_0102&COL04\\7&2A3B4C5E&0&0003", "Microsoft Input Configuration Device"},
  };
  const auto list = hid::list_interfaces().value();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.instance);
    // The handle's answers and the device-node answers must agree for the same collection,
    // including the PDO name the listing gave.
    auto device = hid::open(list[c.index].path);
    ASSERT_TRUE(device);
    EXPECT_EQ(hid::attributes(device)->vendor_id, 0x2575);
    const auto caps = hid::capabilities(device).value();
    EXPECT_EQ(caps.usage_page, c.page);
    EXPECT_EQ(caps.usage, c.usage);
    EXPECT_EQ(caps.feature_report_length, c.feature_length);
    EXPECT_EQ(dev::description(c.instance), c.description);
    EXPECT_EQ(dev::pdo_name(c.instance), list[c.index].pdo_name);
  }
  // Hardware ids run from most to least specific: first with REV, then without it.
  EXPECT_EQ(dev::hardware_ids("HID\\VID_2575&PID_0101&COL01\\7&2A3B4C5D&0&0000")->at(0),
            "HID\\VID_2575&PID_0101&REV_0100&COL01");
  EXPECT_EQ(dev::hardware_ids("HID\\VID_2575&PID_0101&COL01\\7&2A3B4C5D&0&0000")->at(1), "HID\\VID_2575&PID_0101&COL01");
}

TEST_F(DeviceTreeTest, UsbInterfacesNameTheControllersBusNodes) {
  const auto usb = dev::list_interfaces(dev::kUsbDeviceInterfaceClass).value();
  // Bus nodes that the HID collections hang under. usb[0] is PID_0101, the parent of the first
  // three collections.
  ASSERT_EQ(usb.size(), 3u);  // two PCT controllers and the USB resistive one
  EXPECT_EQ(usb[0].instance_id, "USB\\VID_2575&PID_0101\\5&1A2B3C4D&0&1");
  EXPECT_EQ(dev::hardware_ids(usb[0].instance_id)->front(), "USB\\VID_2575&PID_0101&REV_0100");
  EXPECT_EQ(dev::node_status(usb[0].instance_id).status, dev::kStarted);
}

TEST_F(DeviceTreeTest, UnpluggedControllerDisappearsButStaysAPhantom) {
  // Taken before the unplug, so the same path can be tried again afterwards.
  const std::string vendor_path = hid_paths()[0];
  auto handle = hid::open(vendor_path);
  ASSERT_TRUE(handle);
  ASSERT_TRUE(sim::hardware::unplug("pct1"));

  EXPECT_FALSE(hid::open(vendor_path));
  EXPECT_FALSE(hid::attributes(handle)) << "an open handle dies with its device";
  // Unplugging pct1 takes its 3 collections from the listing: 9 - 3 = 6.
  EXPECT_EQ(hid_paths().size(), 6u);
  const std::string instance = "HID\\VID_2575&PID_0101&COL01\\7&2A3B4C5D&0&0000";
  EXPECT_EQ(dev::node_status(instance).result, dev::CmResult::NoSuchDevnode);
  // With false, every known node is listed; with true, only present ones. The difference counts
  // the unplugged controller's phantoms.
  const auto all = dev::list_devices("", false).value();
  const auto present = dev::list_devices("", true).value();
  EXPECT_EQ(all.size(), present.size() + 4) << "bus node and three collections remain as phantoms";
}

TEST_F(DeviceTreeTest, RemovedNodesReturnOnReenumerationWhileAttached) {
  const std::string usb = "USB\\VID_2575&PID_0101\\5&1A2B3C4D&0&1";
  ASSERT_TRUE(dev::remove(usb));
  // After pct1's bus node is removed (9 to 6), a second removal of the same node fails because it
  // is no longer present.
  EXPECT_EQ(hid_paths().size(), 6u) << "removing the bus node removes its collections";
  EXPECT_FALSE(dev::remove(usb));

  ASSERT_TRUE(sim::hardware::unplug("pct2"));
  EXPECT_FALSE(dev::remove("HID\\VID_2575&PID_0102&COL01\\7&2A3B4C5E&0&0000")) << "a phantom cannot be removed";
  // Reenumeration brings back only what is still attached. From 6, unplugging pct2 leaves 6 - 4 =
  // 2, and pct1's 3 collections return: 2 + 3 = 5.
  ASSERT_TRUE(dev::reenumerate_root());
  EXPECT_EQ(hid_paths().size(), 5u) << "pct1 is back, pct2 is unplugged";
}

TEST_F(DeviceTreeTest, DisabledNodeHasProblem22AndNoInterface) {
  const std::string mouse = "HID\\VID_2575&PID_0101&COL03\\7&2A3B4C5D&0&0002";
  ASSERT_TRUE(dev::change_state(mouse, dev::StateChange::Disable, dev::Scope::Global));
  // A disabled node still answers with Success but carries the problem flag and code. It loses its
  // interface (9 to 8), and enabling restores kStarted and the ninth path.
  const auto status = dev::node_status(mouse);
  EXPECT_EQ(status.result, dev::CmResult::Success);
  EXPECT_EQ(status.status & dev::kHasProblem, dev::kHasProblem);
  EXPECT_EQ(status.problem, dev::kProblemDisabled);
  EXPECT_EQ(hid_paths().size(), 8u);

  ASSERT_TRUE(dev::change_state(mouse, dev::StateChange::Enable, dev::Scope::Global));
  EXPECT_EQ(dev::node_status(mouse).status, dev::kStarted);
  EXPECT_EQ(hid_paths().size(), 9u);
}

TEST_F(DeviceTreeTest, FeatureReportsReachTheFirmwareAndAreLoggedAsSent) {
  auto vendor = hid::open(hid_paths()[0]);
  // The first byte is the report id; get_feature fills the rest of the caller's buffer in place.
  std::vector<std::uint8_t> id_report(32, 0);
  id_report[0] = 0xF2;
  ASSERT_TRUE(hid::get_feature(vendor, id_report));
  // Bytes 1 to 4 hold the id least significant first, so 0x83 lands at index 1 and 0x30 at index
  // 4.
  EXPECT_EQ(id_report[1], 0x83);  // firmware id 0x30120183, little-endian
  EXPECT_EQ(id_report[4], 0x30);

  const std::vector<std::uint8_t> request{0x06, 0x73, 0x0C, 0, 0, 0, 0, 0};
  ASSERT_TRUE(hid::set_feature(vendor, request));
  // The log records the set request as hex bytes, and the earlier get as the id byte followed by
  // the four firmware-id bytes.
  EXPECT_EQ(reports_sent("pct1"), std::vector<std::string>{"06 73 0C 00 00 00 00 00"});
  ASSERT_EQ(reports_answered("pct1").size(), 1u);
  EXPECT_EQ(reports_answered("pct1")[0].substr(0, 14), "F2 83 01 12 30");

  // 65 bytes exceed the vendor collection's feature length of 64 from the table above.
  EXPECT_FALSE(hid::set_feature(vendor, std::vector<std::uint8_t>(65, 0x08))) << "longer than the feature length";
  auto mouse = hid::open(hid_paths()[2]);
  EXPECT_FALSE(hid::get_feature(mouse, id_report)) << "the mouse collection has no feature reports";
}

TEST_F(DeviceTreeTest, TransportFaultsFailReportsAndDropTheController) {
  std::string reason;
  // fail-next=2 fails the next two exchanges; the third succeeds.
  ASSERT_TRUE(sim::hardware::set_fault("pct1", "fail-next=2", reason));
  auto vendor = hid::open(hid_paths()[0]);
  std::vector<std::uint8_t> report(32, 0);
  report[0] = 0xF2;
  EXPECT_FALSE(hid::get_feature(vendor, report));
  EXPECT_FALSE(hid::get_feature(vendor, report));
  EXPECT_TRUE(hid::get_feature(vendor, report));

  // unplug-at=2 lets one exchange through and unplugs pct1 on the second, which removes its 3
  // interfaces.
  ASSERT_TRUE(sim::hardware::set_fault("pct1", "unplug-at=2", reason));
  EXPECT_TRUE(hid::get_feature(vendor, report));
  EXPECT_FALSE(hid::get_feature(vendor, report));
  EXPECT_EQ(hid_paths().size(), 6u);

  // These are refused: an unknown controller, a fault missing its value, and an unknown fault
  // name.
  EXPECT_FALSE(sim::hardware::set_fault("pct9", "clear", reason));
  EXPECT_FALSE(sim::hardware::set_fault("pct2", "fail-next", reason));
  EXPECT_FALSE(sim::hardware::set_fault("pct2", "melt", reason));
}

// Listing and opening cost no transaction while nothing changed; a change by
// another process is seen at once.
TEST_F(DeviceTreeTest, TreeIsReadAgainOnlyAfterTheMachineChanged) {
  // The first listing and an exchange happen before the counter is taken, so after that point
  // listing again and opening a path must add no reads.
  const auto paths = hid_paths();
  auto vendor = hid::open(paths[0]);
  std::vector<std::uint8_t> report(32, 0);
  report[0] = 0xF2;
  ASSERT_TRUE(hid::get_feature(vendor, report));
  ASSERT_EQ(hid_paths(), paths);
  const auto before = sim::transaction_counts();
  EXPECT_EQ(hid_paths(), paths);
  EXPECT_TRUE(hid::attributes(hid::open(paths[3])));
  EXPECT_EQ(sim::transaction_counts().reads, before.reads);

  // The change is made by another process; the next listing must see it without being told.
  ASSERT_EQ(velmora_test::run_program("velmora-sim", {"unplug", "pct2"}).exit_code, 0);
  EXPECT_EQ(hid_paths().size(), 5u);
  EXPECT_FALSE(hid::open(paths[3]));
}

TEST_F(DeviceTreeTest, PendingInstallationsConsumeVirtualTime) {
  // The empty profile with one installation pending for 2500 ms. A zero wait only polls. The first
  // 2000 ms wait falls short; the second ends at 2500, so the clock moves by 2500, not 4000.
  reinit([] {
    auto p = velmora_test::builtin_profile("empty");
    p["installations"] = {{"pending_ms", 2500}, {"fails", false}};
    return p;
  }());
  const auto start = platform::os::now_ms();
  EXPECT_EQ(dev::wait_for_installations(0), dev::PendingResult::StillPending);
  EXPECT_EQ(dev::wait_for_installations(2000), dev::PendingResult::StillPending);
  EXPECT_EQ(dev::wait_for_installations(2000), dev::PendingResult::Idle);
  EXPECT_EQ(platform::os::now_ms() - start, 2500u);
  EXPECT_EQ(dev::wait_for_installations(0), dev::PendingResult::Idle);
}

}  // namespace
