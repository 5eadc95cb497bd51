/*
 * Checks how the library enumerates simulated HID controllers into its table of nine slots. Each
 * test starts the machine from a list of pct descriptions that vary in firmware id and collection
 * order. It then inspects the table through the exported getters and through caplib::controller
 * records. node finds the simulated tree entry of a named collection, so expected paths come from
 * the machine rather than from literals. Requests the library made are read back from the recorded
 * events.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include <sim/events.h>
#include <sim/hardware.h>

#include "caplib/caplib.h"
#include "caplib_machine.h"
#include "controller_table.h"
#include "path_rules.h"
#include "transport.h"

namespace caplib_test {
namespace {

// The tests below assert protocol class 1 for kClass1 and class 2 for kDirect.
constexpr std::uint32_t kClass1 = 0x30120183;
constexpr std::uint32_t kDirect = 0x20008188;

// The node of a device's collection as the machine lists it.
sim::hardware::Node node(const std::string& device, const std::string& collection) {
  for (const auto& n : sim::hardware::tree()->nodes) {
    if (n.device_id != device || n.collection < 0) continue;
    const auto record = sim::hardware::record(device);
    if ((*record)["collections"][static_cast<std::size_t>(n.collection)]["name"] == collection) return n;
  }
  ADD_FAILURE() << device << " has no " << collection;
  return {};
}

// Returns "" when GetPCTControllerName reports failure, since the buffer then need not hold a
// name.
std::string name_of(int index) {
  std::array<char, 30> buffer{};
  return GetPCTControllerName(index, buffer.data(), 30) ? buffer.data() : "";
}

// The result of GetPCTMouseVidPid is ignored; the zeroed buffer reads as "" when nothing is
// written.
std::string mouse_id_of(int index) {
  std::array<char, 520> buffer{};
  GetPCTMouseVidPid(index, buffer.data());
  return buffer.data();
}

using Enumeration = CaplibMachine;

// With no device, every count and getter reads 0, and SendFlip still returns 1 without sending any
// feature report.
TEST_F(Enumeration, NothingAttached) {
  start(json::array());
  EXPECT_EQ(InitialPCTReslib(0, 1), 1);
  EXPECT_EQ(GetPCTTouchPanels(), 0);
  EXPECT_EQ(GetMouseNumbers(), 0);
  EXPECT_EQ(GetUSBNumbers(), 0u);
  EXPECT_EQ(name_of(0), "");
  EXPECT_EQ(GetVID(0), 0);
  EXPECT_EQ(GetCurrPOSMode(0), 0);
  EXPECT_EQ(GetCurrFWID(0), 0);
  EXPECT_EQ(SendFlip(0, 1), 1);
  EXPECT_TRUE(sim::events_since(0, "set_feature").empty());
}

// Whether the vendor collection comes first or second, the controller takes one slot. Its command
// path is the lower-cased vendor interface path, and the handle opened for commands has the vendor
// usage page 0xFF00.
TEST_F(Enumeration, VendorCollectionFirstOrLastGivesOneSlotCommandedThroughIt) {
  for (const json& order : {json{"vendor", "digitizer", "mouse"}, json{"digitizer", "vendor", "mouse"}}) {
    SCOPED_TRACE(order.dump());
    start(json::array({pct(kDirect, order)}));
    ASSERT_EQ(GetPCTTouchPanels(), 1);
    const auto* record = caplib::controller(0);
    EXPECT_EQ(GetDevPath(0), caplib::to_lower(node("pct1", "vendor").interface_path));
    EXPECT_EQ(record->digitizer_path.view(), caplib::to_lower(node("pct1", "digitizer").interface_path));
    EXPECT_EQ(record->vendor_collection, 1);
    EXPECT_EQ(record->usb_id.view(), "USB\\VID_2575&PID_0101");
    EXPECT_EQ(record->has_mouse, 1);
    // Names are PCT_TOUCH followed by the slot index.
    EXPECT_EQ(name_of(0), "PCT_TOUCH0");
    EXPECT_EQ(GetVID(0), 0x2575);
    EXPECT_EQ(GetPID(0), 0x0101);
    EXPECT_EQ(record->protocol_class, 2);

    auto device = caplib::GetHidDeviceHandle(0);
    ASSERT_TRUE(device);
    EXPECT_EQ(platform::hid::capabilities(device)->usage_page, 0xFF00);
    TearDown();
  }
}

// Without a vendor collection, vendor_collection is 0 and commands go through the digitizer, usage
// page 0x0D.
TEST_F(Enumeration, WithoutVendorCollectionTheDigitizerCarriesCommands) {
  start(json::array({pct(kDirect, json{"digitizer", "mouse"})}));
  ASSERT_EQ(GetPCTTouchPanels(), 1);
  EXPECT_EQ(caplib::controller(0)->vendor_collection, 0);
  auto device = caplib::GetHidDeviceHandle(0);
  ASSERT_TRUE(device);
  EXPECT_EQ(platform::hid::capabilities(device)->usage_page, 0x0D);
}

// Mice are counted on their own: pct3 is a mouse with no controller, so there are two controllers
// and two mice. The paired mouse gives its controller an 11-character unique id taken from the
// mouse interface path, a mouse id ending in its COL token, and its PDO number.
TEST_F(Enumeration, MiceArePairedByUniqueIdWithTheirColTokenAndPdoNumber) {
  // A controller without mouse, one with, and a mouse of no controller.
  start(json::array({pct(kDirect, json{"vendor", "digitizer"}), pct(kClass1), pct(kDirect, json{"mouse"})}));
  ASSERT_EQ(GetPCTTouchPanels(), 2);
  EXPECT_EQ(GetMouseNumbers(), 2);

  EXPECT_EQ(caplib::controller(0)->has_mouse, 0);
  EXPECT_EQ(mouse_id_of(0), "");

  const auto mouse = node("pct2", "mouse");
  const auto* record = caplib::controller(1);
  EXPECT_EQ(record->has_mouse, 1);
  EXPECT_EQ(record->unique_id.view(), caplib::unique_id(mouse.interface_path));
  EXPECT_EQ(record->unique_id.view().size(), 11u);
  EXPECT_EQ(mouse_id_of(1), "HID\\VID_2575&PID_0101&COL03");
  EXPECT_EQ(record->mouse_pdo_number, caplib::pdo_number(mouse.pdo_name));
  EXPECT_EQ(record->protocol_class, 1);
}

// The tenth controller finds no slot, so its path is unknown and GetPCTDevNum returns 255. Each of
// the nine kept controllers has its mouse.
TEST_F(Enumeration, TenControllersFillNineSlots) {
  json devices = json::array();
  for (int i = 0; i < 10; ++i) devices.push_back(pct(kDirect));
  start(devices);
  EXPECT_EQ(GetPCTTouchPanels(), 9);
  EXPECT_EQ(GetMouseNumbers(), 9);
  EXPECT_EQ(GetUSBNumbers(), 9u);
  EXPECT_EQ(name_of(8), "PCT_TOUCH8");
  EXPECT_EQ(GetPCTDevNum(node("pct10", "vendor").interface_path.c_str()), 255);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(caplib::controller(i)->has_mouse, 1) << i;
}

// The path comparison is case-sensitive against the stored upper-case form. A lower-cased path, an
// unknown instance and null all give 255.
TEST_F(Enumeration, DevNumMatchesUpperCaseUniqueIdsOnly) {
  start(json::array({pct(kDirect), pct(kClass1)}));
  const std::string path = caplib::to_upper(node("pct2", "digitizer").interface_path);
  EXPECT_EQ(GetPCTDevNum(path.c_str()), 1);
  EXPECT_EQ(GetPCTDevNum(caplib::to_lower(path).c_str()), 255);
  EXPECT_EQ(GetPCTDevNum("\\\\?\\HID#VID_2575&PID_0101#9&99999999&0&0000#{x}"), 255);
  EXPECT_EQ(GetPCTDevNum(nullptr), 255);
}

// A size of 10 leaves no room for a terminator after the 10 characters, so the call fails and
// leaves empty text without writing past size. An empty slot, a zero size and a null buffer also
// fail.
TEST_F(Enumeration, ControllerNameNeedsRoomForTheTerminator) {
  start(json::array({pct(kDirect)}));
  std::array<char, 16> buffer;
  buffer.fill('x');
  EXPECT_EQ(GetPCTControllerName(0, buffer.data(), 10), 0);  // "PCT_TOUCH0" is 10 characters
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_EQ(buffer[9], '\0');
  EXPECT_EQ(buffer[10], 'x');  // nothing written beyond size
  EXPECT_EQ(GetPCTControllerName(0, buffer.data(), 11), 1);
  EXPECT_STREQ(buffer.data(), "PCT_TOUCH0");
  EXPECT_EQ(GetPCTControllerName(1, buffer.data(), 11), 0);
  EXPECT_EQ(GetPCTControllerName(0, buffer.data(), 0), 0);
  EXPECT_EQ(GetPCTControllerName(0, nullptr, 11), 0);
}

// break_store makes the next table build fail. ReenumPCTDevice still returns 1, but every count is
// 0 and the path reads empty.
TEST_F(Enumeration, AListThatCannotBeCreatedLeavesAnEmptyTable) {
  start(json::array({pct(kDirect), pct(kClass1)}));
  ASSERT_EQ(GetPCTTouchPanels(), 2);
  break_store();
  EXPECT_EQ(ReenumPCTDevice(0), 1);
  EXPECT_EQ(GetPCTTouchPanels(), 0);
  EXPECT_EQ(GetMouseNumbers(), 0);
  EXPECT_STREQ(GetDevPath(0), "");
}

TEST_F(Enumeration, ProtocolClassIsReadFromEachController) {
  start(json::array({pct(kClass1), pct(0x00002200), pct(0x00002170)}));
  EXPECT_EQ(caplib::controller(0)->protocol_class, 1);
  EXPECT_EQ(caplib::controller(1)->protocol_class, 3);
  EXPECT_EQ(caplib::controller(2)->protocol_class, 2);
  // The enumeration read a 32-byte report 0xF2 from each.
  std::vector<std::string> reads;
  for (const auto& e : sim::events_since(0, "get_feature"))
    if (e.target == "pct1") reads.push_back(e.payload);
  ASSERT_EQ(reads.size(), 1u);
  // After the report id, the request carries the firmware id low byte first, padded to 32 bytes.
  EXPECT_EQ(reads[0], frame({0xF2, 0x83, 0x01, 0x12, 0x30}, 32));
}

}  // namespace
}  // namespace caplib_test
