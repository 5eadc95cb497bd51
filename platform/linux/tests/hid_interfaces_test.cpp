// Interface names of hidraw nodes: one per top-level collection, in the form
// the libraries above parse.
#include "hid_interfaces.h"

#include <gtest/gtest.h>

namespace {

using platform::linux_hid::hid_interfaces;
using platform::linux_hid::HidrawNode;
using platform::linux_hid::ReportType;
using platform::linux_hid::TopLevelCollection;

TopLevelCollection collection(std::uint16_t page, std::uint16_t usage, std::uint32_t feature_bits) {
  return {page, usage, {{ReportType::Feature, 1, feature_bits}}};
}

HidrawNode node(int number, std::string port, std::vector<TopLevelCollection> collections) {
  HidrawNode n;
  n.number = number;
  n.vendor_id = 0x2575;
  n.product_id = 0x0101;
  n.port_path = std::move(port);
  n.collections = std::move(collections);
  return n;
}

// What the libraries take for a controller's unique id: the instance piece, cut to 11 characters.
std::string instance_prefix(const std::string& path) {
  const auto end = path.rfind("#{");
  const auto start = path.rfind('#', end - 1) + 1;
  return path.substr(start, 11);
}

// Vendor collection (feature 6, 63 bytes; output 9, 63 bytes), touch screen
// (input 1, 63 bytes; feature 2, 1 byte) and mouse (input 3, 3 bytes).
const std::vector<std::uint8_t> kThreeCollections = {
    0x06, 0x00, 0xFF, 0x0A, 0x01, 0x88, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x85, 0x06, 0x09, 0x01,
    0x95, 0x3F, 0xB1, 0x02, 0x85, 0x09, 0x09, 0x01, 0x91, 0x02, 0xC0, 0x05, 0x0D, 0x09, 0x04, 0xA1, 0x01, 0x85, 0x01,
    0x09, 0x22, 0xA1, 0x02, 0x09, 0x51, 0x81, 0x02, 0xC0, 0x85, 0x02, 0x09, 0x55, 0x95, 0x01, 0xB1, 0x02, 0xC0, 0x05,
    0x01, 0x09, 0x02, 0xA1, 0x01, 0x85, 0x03, 0x09, 0x30, 0x95, 0x03, 0x81, 0x06, 0xC0};

TEST(HidInterfaces, ThreeTopLevelCollectionsGiveThreeNumberedInterfacesOfOneController) {
  auto collections = platform::linux_hid::parse_report_descriptor(kThreeCollections);
  ASSERT_TRUE(collections);
  const auto interfaces = hid_interfaces({node(0, "1-4", std::move(*collections))});
  ASSERT_EQ(interfaces.size(), 3u);
  const std::uint16_t lengths[3][3] = {{0, 64, 64}, {64, 0, 2}, {4, 0, 0}};  // input, output, feature
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string& path = interfaces[i].path;
    SCOPED_TRACE(path);
    EXPECT_TRUE(path.starts_with("\\\\?\\HID#VID_2575&PID_0101&COL0" + std::to_string(i + 1) + "#7&"));
    EXPECT_TRUE(path.ends_with("&0&000" + std::to_string(i) + "#{4d1e55b2-f16f-11cf-88cb-001111000030}"));
    EXPECT_EQ(instance_prefix(path), instance_prefix(interfaces[0].path));
    EXPECT_EQ(interfaces[i].collection, i);
    EXPECT_EQ(interfaces[i].top_level().length(ReportType::Input), lengths[i][0]);
    EXPECT_EQ(interfaces[i].top_level().length(ReportType::Output), lengths[i][1]);
    EXPECT_EQ(interfaces[i].top_level().length(ReportType::Feature), lengths[i][2]);
  }
  EXPECT_EQ(interfaces[1].pdo_name, "\\Device\\00000001");
}

TEST(HidInterfaces, InstanceFollowsThePortAndCollectionTokensOnlyWithSeveral) {
  const auto interfaces = hid_interfaces({node(0, "1-4", {collection(0xFF00, 0x8801, 8)}),
                                          node(3, "1-5", {collection(0xFF00, 0x8801, 8)})});
  ASSERT_EQ(interfaces.size(), 2u);
  EXPECT_EQ(interfaces[0].path.find("COL"), std::string::npos);
  EXPECT_NE(instance_prefix(interfaces[0].path), instance_prefix(interfaces[1].path));
  // The same port gives the same name again after a replug under another node number.
  EXPECT_EQ(hid_interfaces({node(7, "1-4", {collection(0xFF00, 0x8801, 8)})})[0].path, interfaces[0].path);
  // The instance piece must not read as an id piece ("ID" in it).
  EXPECT_EQ(instance_prefix(interfaces[0].path).find("ID"), std::string::npos);
}

TEST(HidInterfaces, InterfacesOfACompositeDeviceCarryTheirNumber) {
  auto first = node(0, "2-1", {collection(0xFF00, 0x8801, 8)});
  auto second = node(1, "2-1", {collection(0x0D, 0x04, 8)});
  first.interface_count = second.interface_count = 2;
  second.interface_number = 1;
  const auto interfaces = hid_interfaces({first, second});
  ASSERT_EQ(interfaces.size(), 2u);
  EXPECT_TRUE(interfaces[0].path.starts_with("\\\\?\\HID#VID_2575&PID_0101&MI_00#"));
  EXPECT_TRUE(interfaces[1].path.starts_with("\\\\?\\HID#VID_2575&PID_0101&MI_01#"));
  EXPECT_EQ(instance_prefix(interfaces[0].path), instance_prefix(interfaces[1].path));
}

}  // namespace
