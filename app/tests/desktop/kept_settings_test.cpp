// Resistive settings made on the desktop are kept by the panel: a report mode
// clicked and an edge dragged come back after a switch to the other panel and
// back, a restart of the program and a replug.
#include "desktop_fixture.h"

namespace {

class KeptSettingsDesktopTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    panels = StartWithTwoResistivePanels();
  }
  TwoPanels panels;
};

TEST_F(KeptSettingsDesktopTest, UsbPanelKeepsButtonModeAndEdges) { ExpectResistiveSettingsKept(panels.usb, 1, 2); }

TEST_F(KeptSettingsDesktopTest, SerialPanelKeepsButtonModeAndEdges) { ExpectResistiveSettingsKept(panels.serial, 2, 1); }

}  // namespace
