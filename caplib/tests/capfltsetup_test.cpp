// The filter-driver installer run as a program: pending installations, one
// update per distinct mouse id, and its exit codes.
#include <gtest/gtest.h>

#include <sim/store.h>

#include "device_machine.h"

namespace caplib_device_test {
namespace {

// Commits the installations state in one transaction, so the next installer run in the test sees
// the new pending time or reboot flag.
void set_installations(const json& installations) {
  sim::Transaction tx;
  tx.set_state("installations", installations);
  tx.commit();
}

// A controller with a mouse collection; the last test leaves the mouse out.
const json kController = json{"vendor", "digitizer", "mouse"};

TEST_F(DeviceMachine, InstallerUpdatesEachDistinctMouseOnce) {
  // Two controllers share product 0x0101 and one has 0x0102, so two updates are expected, in that
  // order.
  start(json::array({controller(false, kController, 0x0100, 0x0101), controller(false, kController, 0x0100, 0x0101),
                     controller(false, kController, 0x0100, 0x0102)}));
  const auto run = velmora_test::run_program("capfltsetup", {"first"});
  EXPECT_EQ(run.exit_code, 2) << run.err;
  EXPECT_TRUE(run.out.empty());
  const auto updates = happenings("pnp");
  ASSERT_EQ(updates.size(), 2u);
  // Only the first 44 characters are compared: hardware id, verb and inf name, not the rest of the
  // payload.
  EXPECT_EQ(updates[0].substr(0, 44), "HID\\VID_2575&PID_0101&COL03 update oem0.inf ");
  EXPECT_EQ(updates[1].substr(0, 44), "HID\\VID_2575&PID_0102&COL03 update oem0.inf ");
  EXPECT_TRUE(filter_driver_installed());

  set_installations({{"pending_ms", 0}, {"reboot_after_update", true}});
  // The same successful update, with a reboot asked for, gives exit code 3 instead of 2.
  EXPECT_EQ(velmora_test::run_program("capfltsetup", {}).exit_code, 3) << "installed, restart required";
}

TEST_F(DeviceMachine, InstallerAttemptsNothingWithoutControllersOrWhileInstallationsPend) {
  start(json::array());
  EXPECT_EQ(velmora_test::run_program("capfltsetup", {}).exit_code, 0);

  start(json::array({controller(false, kController)}));
  // 6000 ms pending is longer than the installer waits, so it exits 0 and sends no update; 3000 ms
  // ends in time.
  set_installations({{"pending_ms", 6000}});
  EXPECT_EQ(velmora_test::run_program("capfltsetup", {}).exit_code, 0);
  EXPECT_TRUE(events("pnp").empty());
  EXPECT_FALSE(filter_driver_installed());

  set_installations({{"pending_ms", 3000}});
  EXPECT_EQ(velmora_test::run_program("capfltsetup", {}).exit_code, 2) << "done pending within 5 s";
}

TEST_F(DeviceMachine, InstallerFailsForAControllerWithoutMouse) {
  start(json::array({controller(false, {"vendor", "digitizer"})}));
  // A controller without a mouse collection makes the run exit 1 and installs no driver.
  EXPECT_EQ(velmora_test::run_program("capfltsetup", {}).exit_code, 1);
  EXPECT_FALSE(filter_driver_installed());
}

}  // namespace
}  // namespace caplib_device_test
