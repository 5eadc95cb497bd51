// Idle means idle on the desktop too: Qt repaints a widget whenever a child
// above it repaints, yet no page of either family repaints itself or touches
// the machine while it is left open.
#include "AppState.h"
#include "desktop_fixture.h"
#include "platform/registry.h"
#include "resource.h"
#include "ui/app.h"

namespace {

using DesktopIdleTest = DesktopTest;

TEST_F(DesktopIdleTest, EveryResistivePageIsQuietWhileLeftOpen) {
  platform::registry::set_dword("SOFTWARE\\Velmora", "Edge", 1);
  plug(ResistiveUsb());
  StartWithDevices();
  ASSERT_EQ(PCTFlag, 0);
  ui::PressKey(dlg->Item<ui::ListView>(IDC_FUNCTION_LIST), ui::VK_F5);  // the factory row too
  ExpectEveryPageIdle("resistive");
}

TEST_F(DesktopIdleTest, EveryPctPageIsQuietWhileLeftOpen) {
  plug(Pct());
  StartWithDevices();
  ASSERT_EQ(PCTFlag, 1);
  ExpectEveryPageIdle("pct");
}

}  // namespace
