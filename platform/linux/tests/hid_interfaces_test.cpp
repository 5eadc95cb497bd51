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

TEST(HidInterfaces, ThreeCollectionsGiveThreeNumberedInterfacesOfOneController) {
  const auto interfaces = hid_interfaces(
      {node(0, "1-4", {collection(0xFF00, 0x8801, 63 * 8), collection(0x0D, 0x04, 63 * 8), collection(0x01, 0x02, 0)})});
  ASSERT_EQ(interfaces.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string& path = interfaces[i].path;
    SCOPED_TRACE(path);
    EXPECT_TRUE(path.starts_with("\\\\?\\HID#VID_2575&PID_0101&COL0" + std::to_string(i + 1) + "#7&"));
    EXPECT_TRUE(path.ends_with("&0&000" + std::to_string(i) + "#{4d1e55b2-f16f-11cf-88cb-001111000030}"));
    EXPECT_EQ(instance_prefix(path), instance_prefix(interfaces[0].path));
    EXPECT_EQ(interfaces[i].collection, i);
  }
  EXPECT_EQ(interfaces[0].top_level().length(ReportType::Feature), 64);
  EXPECT_EQ(interfaces[2].top_level().length(ReportType::Feature), 1);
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
