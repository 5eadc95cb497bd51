// HID and device enumeration on whatever the machine has: under Wine its
// virtual mouse and keyboard. No controller is needed; nothing may crash.
#include <windows.h>
#include <setupapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/control_device.h"
#include "platform/devices.h"
#include "platform/hid.h"
#include "platform/rawinput.h"
#include "under_wine.h"

namespace {

namespace hid = platform::hid;
namespace devices = platform::devices;

TEST(Win32Hid, EveryListedCollectionOpensAndAnswersItsAttributes) {
  const auto interfaces = hid::list_interfaces();
  ASSERT_TRUE(interfaces);
  if (interfaces->empty()) GTEST_SKIP() << "this machine has no HID collection";
  for (const auto& entry : *interfaces) {
    // SCOPED_TRACE tags every failure inside the loop with the collection's path, so a failing
    // device can be told apart from the others.
    SCOPED_TRACE(entry.path);
    EXPECT_TRUE(entry.path.starts_with("\\\\?\\")) << "a device path";
    const auto device = hid::open(entry.path);
    // ASSERT ends the whole test at the first collection that will not open, since every later
    // call needs a valid device.
    ASSERT_TRUE(device);
    EXPECT_TRUE(hid::attributes(device));
    const auto caps = hid::capabilities(device);
    ASSERT_TRUE(caps);
    // A real collection has a nonzero usage page; zero means the capabilities were not filled in.
    EXPECT_NE(caps->usage_page, 0);
    // A report longer than the collection's feature length fails before it is sent.
    std::vector<std::uint8_t> too_long(caps->feature_report_length + 1u, 0);
    // For example, a feature length of 9 gives a 10-byte zeroed buffer, and a length of 0 gives a
    // single byte; both set_feature and get_feature must refuse it.
    EXPECT_FALSE(hid::set_feature(device, too_long));
    EXPECT_FALSE(hid::get_feature(device, too_long));
  }
}

TEST(Win32Hid, AnInvalidDeviceAnswersNothing) {
  // The path has the shape of a HID device path but names no present device, so open must give an
  // empty device.
  EXPECT_FALSE(hid::open("\\\\?\\HID#VID_2575&PID_0101#0#{4d1e55b2-f16f-11cf-88cb-001111000030}"));
  // A default-constructed Device stands for no open device, and every query on it must come back
  // empty.
  const hid::Device none;
  EXPECT_FALSE(hid::attributes(none));
  EXPECT_FALSE(hid::capabilities(none));
  EXPECT_FALSE(hid::indexed_string(none, 129));
}

TEST(Win32Hid, CollectionsHaveTheirPhysicalDeviceObjectNames) {
  SKIP_UNDER_WINE("the physical-device-object name property");
  const auto interfaces = hid::list_interfaces();
  ASSERT_TRUE(interfaces);
  for (const auto& entry : *interfaces) EXPECT_TRUE(entry.pdo_name.starts_with("\\Device\\")) << entry.path;
}

TEST(Win32Devices, InterfacesAndDevicesAreListedWithTheirProperties) {
  const auto interfaces = devices::list_interfaces(devices::kHidInterfaceClass);
  ASSERT_TRUE(interfaces);
  for (const auto& entry : *interfaces) EXPECT_FALSE(entry.instance_id.empty()) << entry.path;
  // An unknown class string gives an empty optional, not an empty list.
  EXPECT_FALSE(devices::list_interfaces("not a class"));

  // The listing with an empty class string must hold at least one device, unlike the HID listing,
  // which may be empty.
  const auto present = devices::list_devices("", true);
  ASSERT_TRUE(present);
  ASSERT_FALSE(present->empty());
  int described = 0;
  for (const auto& device : *present) {
    EXPECT_FALSE(device.instance_id.empty());
    // 38 is the length of a GUID in its braced text form: 32 hex digits, 4 dashes and 2 braces.
    EXPECT_EQ(device.device_class.size(), 38u) << device.device_class;
    // has_value adds 1 or 0, so devices without a description are allowed as long as at least one
    // device has one.
    described += devices::description(device.instance_id).has_value();
    // A device may have no hardware IDs at all; only a list that is returned must be non-empty.
    if (const auto ids = devices::hardware_ids(device.instance_id)) {
      EXPECT_FALSE(ids->empty());
    }
  }
  EXPECT_GT(described, 0);
  EXPECT_FALSE(devices::description("ROOT\\VELMORA\\NOSUCHDEVICE"));
}

TEST(Win32Devices, DeviceNodesHaveStatusAndParents) {
  SKIP_UNDER_WINE("device-node status or parents");
  const auto present = devices::list_devices("", true);
  ASSERT_TRUE(present && !present->empty());
  // The first present device serves as a node that surely exists, for both the status and the
  // parent queries.
  const auto status = devices::node_status(present->front().instance_id);
  EXPECT_EQ(status.result, devices::CmResult::Success);
  EXPECT_TRUE(devices::parent(present->front().instance_id));
  // An instance ID that names no node gives NoSuchDevnode.
  EXPECT_EQ(devices::node_status("ROOT\\VELMORA\\0000").result, devices::CmResult::NoSuchDevnode);
}

// Inside WoW64 the class installers and driver updates refuse to run: an
// i386 program is told why, on a present device as on any other.
TEST(Win32Devices, InstallationFromA32BitProgramOn64BitWindowsFailsWithItsReason) {
  BOOL wow64 = FALSE;
  // IsWow64Process sets the flag only for a 32-bit process on 64-bit Windows; a 64-bit process, or
  // any process on 32-bit Windows, gets FALSE and skips.
  IsWow64Process(GetCurrentProcess(), &wow64);
  if (!wow64) GTEST_SKIP() << "only an i386 program on 64-bit Windows runs inside WoW64";
  const auto present = devices::list_devices("", true);
  ASSERT_TRUE(present && !present->empty());
  // A present device is the target, so the refusal cannot come from a missing device.
  const std::string device = present->front().instance_id;
  // Each action text is spliced into the expected message, for example "cannot remove a device
  // from a 32-bit program on 64-bit Windows".
  const std::pair<const char*, std::function<bool()>> attempts[] = {
      {"remove a device", [&] { return devices::remove(device); }},
      {"enable or disable a device",
       [&] { return devices::change_state(device, devices::StateChange::Disable, devices::Scope::Global); }},
      {"install a driver", [&] { return devices::update_driver("ROOT\\VELMORA", "velmora.inf", false).ok; }},
  };
  for (const auto& [action, attempt] : attempts) {
    ::testing::internal::CaptureStderr();
    const bool done = attempt();
    // The last error is read straight after the attempt, before the capture is ended, because
    // ending it may overwrite that error.
    const DWORD error = GetLastError();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(done) << action;
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_IN_WOW64)) << action;
    EXPECT_NE(said.find(std::string("cannot ") + action + " from a 32-bit program on 64-bit Windows"),
              std::string::npos)
        << said;
    // Exactly one newline: each refusal is reported once.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
}

// A device node of the test's own, made in the root of the device tree, is
// removed through its class installer with the remove parameters.
TEST(Win32Devices, ARemovedDeviceNodeIsGone) {
  BOOL wow64 = FALSE;
  IsWow64Process(GetCurrentProcess(), &wow64);
  if (wow64) GTEST_SKIP() << "a 32-bit program on 64-bit Windows removes no device";
  GUID test_class{0x5a1d2c3e, 0x7b4f, 0x4e21, {0x9c, 0x6d, 0x1e, 0x2f, 0x3a, 0x4b, 0x5c, 0x6d}};
  // The info list is bound to the test's own class GUID, with no parent window.
  const HDEVINFO set = SetupDiCreateDeviceInfoList(&test_class, nullptr);
  ASSERT_NE(set, INVALID_HANDLE_VALUE);
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof device;
  // The buffer holds 200 wide characters, and the same count is passed below, so a longer ID makes
  // the last call fail and the test stop.
  wchar_t id[200] = {};
  // The calls short-circuit: creating the node with a generated ID, registering it in the device
  // tree, then reading back its full instance ID; the first failure leaves made false.
  const bool made = SetupDiCreateDeviceInfoW(set, L"VELMORA_REMOVE_TEST", &test_class, nullptr, nullptr,
                                             DICD_GENERATE_ID, &device) &&
                    SetupDiRegisterDeviceInfo(set, &device, 0, nullptr, nullptr, nullptr) &&
                    SetupDiGetDeviceInstanceIdW(set, &device, id, 200, nullptr);
  // The list is freed before the assertion, so a failed setup returns without leaking it; the
  // registered node stays in the tree.
  SetupDiDestroyDeviceInfoList(set);
  ASSERT_TRUE(made) << GetLastError();
  std::string instance;
  // Each wide character is narrowed by a plain cast, to compare with the narrow instance IDs the
  // listing returns.
  for (const wchar_t* c = id; *c; ++c) instance.push_back(static_cast<char>(*c));
  const auto listed = [&] {
    // This listing passes false for the second argument, where the earlier listings passed true.
    const auto all = devices::list_devices("", false);
    return all && std::any_of(all->begin(), all->end(), [&](const auto& d) { return d.instance_id == instance; });
  };
  // The node must be seen before removal, so its absence afterwards can come only from remove.
  ASSERT_TRUE(listed()) << instance;
  EXPECT_TRUE(devices::remove(instance));
  EXPECT_FALSE(listed()) << instance;
}

TEST(Win32Devices, TheSystemFolderIsKnown) {
  // system_root joined with system32 must name an existing folder.
  EXPECT_TRUE(std::filesystem::is_directory(devices::system_root() / "system32"));
}

TEST(Win32RawInput, DevicesHaveInterfaceNames) {
  const auto list = platform::rawinput::devices();
  ASSERT_TRUE(list);
  for (const auto& entry : *list) {
    const auto name = platform::rawinput::device_name(entry.handle);
    // Every raw-input device that is listed must give its name.
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->starts_with("\\\\?\\")) << *name;
  }
  // With no registration made by this process, no record is waiting.
  EXPECT_FALSE(platform::rawinput::next_record()) << "nothing registered, nothing read";
  // Registration must succeed; unregister_all then undoes it, so the read after it again finds
  // nothing.
  EXPECT_TRUE(platform::rawinput::register_for(0x0D, 0x04));
  platform::rawinput::unregister_all();
  EXPECT_FALSE(platform::rawinput::next_record());
}

TEST(Win32ControlDevice, AnAbsentDriverHasNoControlDevice) {
  const auto handle = platform::control_device::open("\\\\.\\VelmoraNoSuchControl");
  EXPECT_FALSE(handle);
  // The empty handle from the failed open is still passed to request, which must report ok as
  // false.
  EXPECT_FALSE(platform::control_device::request(handle, 0x222000, {}, 4).ok);
}

}  // namespace
