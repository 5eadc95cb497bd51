// Panel list, handle kinds, scans and the raw frame exchange.
#include <gtest/gtest.h>

#include <string>

#include "platform/serial.h"
#include "platform/sync.h"
#include "res_machine.h"
#include "reslib/reslib.h"
#include "sim/hardware.h"

namespace {

using reslib_test::ResMachineTest;

// Runs on the simulated machine of ResMachineTest, whose default profile gives one USB panel
// (res1) at index 0 and one serial panel (res2) on COM1 at index 1.
class PanelsTest : public ResMachineTest {};

TEST_F(PanelsTest, HandlesTellTheBusAndFailBeyondTheList) {
  EXPECT_EQ(GetTouchPanels(), 2);
  EXPECT_EQ(GetHIDTouchPanels(), 1);
  // A handle is the bus base plus the index: 200 + 0 for USB and 300 + 1 for serial; 205 decodes
  // to USB index 5, which is not listed.
  EXPECT_EQ(OpenController(0), 200);
  EXPECT_EQ(OpenController(1), 301);
  EXPECT_EQ(OpenController(2), -1);
  EXPECT_EQ(OpenController(-1), -1);
  EXPECT_EQ(GetReportMode(205), -1) << "a handle of no listed panel";
}

TEST_F(PanelsTest, UsbOnlyInitialisationLeavesTheSerialPortsAlone) {
  // Passing 1 lists the USB panel alone and never writes to a serial port.
  InitialReslib(1, -1);
  EXPECT_EQ(GetTouchPanels(), 1);
  EXPECT_TRUE(events("serial_write").empty());
}

TEST_F(PanelsTest, SerialPanelThatStopsAnsweringIsReported) {
  EXPECT_NE(ChkSerDevExist(301), 0);
  change_controller("res2", [](nlohmann::json& c) { c["answers"] = false; });
  // Each ChkSerDevExist sends OI again, so the silent controller fails at once while the list
  // still holds it.
  EXPECT_EQ(ChkSerDevExist(301), 0);
  EXPECT_EQ(GetTouchPanels(), 2) << "the panel stays listed until the next serial scan";
  ScanSerialDevice();
  EXPECT_EQ(GetTouchPanels(), 1);
}

TEST_F(PanelsTest, NamesComeFromTheControllerAndAreCut) {
  char name[20];
  ASSERT_EQ(GetControllerName(1, name, sizeof name), 1);
  EXPECT_STREQ(name, "Velmora RS232 Touch");
  char small[6];
  ASSERT_EQ(GetControllerName(0, small, sizeof small), 1);
  // A six-byte buffer keeps five characters and the terminator.
  EXPECT_STREQ(small, "Velmo");
  EXPECT_EQ(GetControllerName(2, name, sizeof name), 0);
}

TEST_F(PanelsTest, DevNumMatchesAnyCollectionOfTheUsbPanel) {
  // A COL02 path with another instance suffix still reduces to the USB panel's device key.
  const std::string mouse = "\\\\?\\HID#VID_6615&PID_0001&COL02#" +
                            sim::hardware::record("res1").value()["hid_prefix"].get<std::string>() +
                            "0001#{4d1e55b2-f16f-11cf-88cb-001111000030}";
  EXPECT_EQ(GetDevNum(mouse.c_str()), 0);
  EXPECT_EQ(GetDevNum("\\\\?\\HID#VID_2575&PID_0101&COL02#7&1&0&0001#{x}"), -1);
}

TEST_F(PanelsTest, ScansAndSoundUpdatesMakeTheServiceSignal) {
  auto event = platform::sync::Event::create("VelmoraScanDevice");
  ASSERT_TRUE(event);
  // The unary + turns both lambdas into function pointers so the list has one type; the event is
  // reset before each request so that each signal belongs to its request.
  for (auto request : {+[] { return ScanAllDevice(); }, +[] { return SendUpdateSoundMsg(); }}) {
    event->reset();
    EXPECT_EQ(request(), 1);
    EXPECT_EQ(event->wait(0), platform::sync::WaitResult::Signalled);
  }
}

TEST_F(PanelsTest, WithoutTheServiceNothingSignals) {
  auto event = platform::sync::Event::create("VelmoraScanDevice");
  auto p = profile();
  p["windows"] = nlohmann::json::array();
  // With no windows in the profile the service window is absent, so the notification fails and
  // nothing sets the event.
  reinit(p);
  InitialReslib(0, -1);
  EXPECT_EQ(ScanAllDevice(), 0);
  EXPECT_EQ(event->wait(0), platform::sync::WaitResult::TimedOut);
}

TEST_F(PanelsTest, ServiceBracketNestsAndNotifiesOnlyAtTheOuterLevel) {
  SkipServicePnp();
  SkipServicePnp();
  EnterServicePnp();
  EnterServicePnp();
  EXPECT_EQ(EnterServicePnp(), 0) << "an unmatched end";
  // Only the outer Skip and the last matching Enter reach the service, as 0x400 + 26 and 0x400 +
  // 27.
  EXPECT_EQ(service_messages(), (std::vector<std::string>{"msg=041A", "msg=041B"}));
}

TEST_F(PanelsTest, RawFramesReachBothBuses) {
  const unsigned char firmware[] = {0x01, 'O', 'I', 0x0D};
  for (RESHANDLE handle : {200LL, 301LL}) {
    ASSERT_EQ(SendData(handle, firmware, 4), 1);
    unsigned char answer[10] = {};
    // Both buses return the whole eight-byte answer frame, SOH and CR included.
    EXPECT_EQ(ReceiveData(handle, answer, 10), 8);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(answer), 8), "\x01RT2.07\r");
  }
}

// A serial panel's port is held from a frame sent until its answer has been
// read, and by nobody between exchanges: other programs can use it.
TEST_F(PanelsTest, ASerialPortIsHeldOnlyForAnExchange) {
  EXPECT_TRUE(platform::serial::open("COM1")) << "free after the initial scan";
  const unsigned char firmware[] = {0x01, 'O', 'I', 0x0D};
  ASSERT_EQ(SendData(301, firmware, 4), 1);
  EXPECT_FALSE(platform::serial::open("COM1")) << "held until the answer is read";
  unsigned char answer[10] = {};
  EXPECT_EQ(ReceiveData(301, answer, 10), 8);
  EXPECT_TRUE(platform::serial::open("COM1")) << "free again";
  char name[20] = {};
  // OpenController only looks the port up, and ChkSerDevExist and GetControllerName each finish
  // their exchange, so nothing keeps COM1.
  EXPECT_EQ(OpenController(1), 301);
  EXPECT_NE(ChkSerDevExist(301), 0);
  GetControllerName(1, name, 20);
  EXPECT_TRUE(platform::serial::open("COM1")) << "free after whole exchanges";

  // A port another program holds gives no exchange.
  const auto other = platform::serial::open("COM1");
  ASSERT_TRUE(other);
  EXPECT_EQ(ChkSerDevExist(301), 0);
}

TEST_F(PanelsTest, FilterCountComesFromTheFilterDriver) {
  // Without the driver the control device is missing, so the count is 0.
  EXPECT_EQ(FilterDriverInstallNumber(), 0) << "no filter driver installed";
  auto p = profile();
  p["drivers"] = {"ResFilt"};
  // The ResFilt driver and the filter flag on the first device make the control device answer 1.
  p["devices"][0]["controller"] = {{"filter", true}};
  reinit(p);
  InitialReslib(0, -1);
  EXPECT_EQ(FilterDriverInstallNumber(), 1);
}

}  // namespace
