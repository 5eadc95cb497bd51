// USB device states, restarting one controller's USB device and re-detecting
// the whole tree.
#include <gtest/gtest.h>

#include <platform/devices.h>
#include <platform/os.h>
#include <sim/hardware.h>

#include "caplib/caplib.h"
#include "device_machine.h"

namespace caplib_device_test {
namespace {

namespace devices = platform::devices;

const json kController = json{"vendor", "digitizer", "mouse"};
// The USB instance ids end in …4D, …4E and …4F for the first, second and third controller in
// order, so this is the second controller's USB device.
const char* kSecondUsb = "USB\\VID_2575&PID_0101\\5&1A2B3C4E&0&1";

TEST_F(DeviceMachine, UsbStatusTellsStartedDisabledAndFailingDevices) {
  json failing = controller(false, kController);
  // Only the middle controller's USB device carries a problem. That device must read -1, which
  // keeps it apart from the 0 of a disabled or absent device.
  failing["problems"] = {{"usb", 10}};
  start(json::array({controller(false, kController), failing, controller(false, kController)}));
  // A disable in the config-specific scope alone is enough for GetCurrUSBStatus to report the
  // third device as 0.
  ASSERT_TRUE(devices::change_state("USB\\VID_2575&PID_0101\\5&1A2B3C4F&0&1", devices::StateChange::Disable,
                                    devices::Scope::ConfigSpecific));
  EXPECT_EQ(GetCurrUSBStatus(0), 1);
  EXPECT_EQ(GetCurrUSBStatus(1), -1);
  EXPECT_EQ(GetCurrUSBStatus(2), 0);
  EXPECT_EQ(GetCurrUSBStatus(3), 0) << "no fourth device";
  // 0x100 reads as device 0, because only the low byte of the index picks a device.
  EXPECT_EQ(GetCurrUSBStatus(0x100), 1) << "the low 8 bits count";
}

TEST_F(DeviceMachine, RestartDisablesAndEnablesTheControllersOwnUsbDevice) {
  start(json::array({controller(false, kController), controller(false, kController)}));
  const auto before = platform::os::now_ms();
  EXPECT_EQ(RestartPCTDevice(1), 1);
  // Checks that a restart takes at least 2000 ms between its first and last state change.
  EXPECT_GE(platform::os::now_ms() - before, 2000u);
  // Only the second controller's USB device is touched, with three changes in exactly this order:
  // a config-specific disable, then a global enable, then a config-specific enable.
  EXPECT_EQ(happenings("pnp"), (std::vector<std::string>{std::string(kSecondUsb) + " disable config-specific",
                                                         std::string(kSecondUsb) + " enable global",
                                                         std::string(kSecondUsb) + " enable config-specific"}));
  EXPECT_EQ(GetCurrUSBStatus(1), 1);
  EXPECT_EQ(RestartPCTDevice(2), 0) << "no third controller";
}

TEST_F(DeviceMachine, RescanBringsRemovedDevicesBackWhileAttached) {
  start(json::array({controller(false, kController), controller(false, kController)}));
  // Both USB devices leave the device tree, but only the second controller's hardware is
  // unplugged. A rescan can therefore bring back the first one only.
  ASSERT_TRUE(devices::remove("USB\\VID_2575&PID_0101\\5&1A2B3C4D&0&1"));
  ASSERT_TRUE(devices::remove(kSecondUsb));
  ASSERT_TRUE(sim::hardware::unplug("pct2"));
  EXPECT_EQ(GetCurrUSBStatus(0), 0) << "nothing present";
  EXPECT_EQ(RescanAllDevice(), 1);
  EXPECT_EQ(GetCurrUSBStatus(0), 1);
  EXPECT_EQ(GetCurrUSBStatus(1), 0) << "the unplugged one stays away";
}

}  // namespace
}  // namespace caplib_device_test
