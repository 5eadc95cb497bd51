// Idle means idle: with any page of either controller family open and nobody
// touching anything, the program paints nothing and exchanges nothing with
// the machine.
#include "AppState.h"
#include "frame_fixture.h"
#include "platform/registry.h"
#include "resistive_panel.h"
#include "resource.h"
#include "ui/app.h"

namespace {

using IdleTest = FrameTest;

TEST_F(IdleTest, EveryResistivePageIsQuietWhileLeftOpen) {
  platform::registry::set_dword("SOFTWARE\\Velmora", "Edge", 1);
  plug(resistive_panel::Entry("usb"));
  StartWithDevices();
  ASSERT_EQ(PCTFlag, 0);
  ui::PressKey(dlg->Item<ui::ListView>(IDC_FUNCTION_LIST), ui::VK_F5);  // the factory row too
  ExpectEveryPageIdle("resistive");
}

TEST_F(IdleTest, EveryPctPageIsQuietWhileLeftOpen) {
  plug(Pct());
  StartWithDevices();
  ASSERT_EQ(PCTFlag, 1);
  ExpectEveryPageIdle("pct");
}

}  // namespace
