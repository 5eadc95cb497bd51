// What the resistive pages set reaches the panel's working words at once; the
// program makes it permanent when it leaves the panel for another controller
// and when it ends, so that the panel keeps it through a replug.
#include "frame_fixture.h"

namespace {

class KeptSettingsTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    panels = StartWithTwoResistivePanels();
  }
  TwoPanels panels;
};

TEST_F(KeptSettingsTest, UsbPanelKeepsButtonModeAndEdges) { ExpectResistiveSettingsKept(panels.usb, 1, 2); }

TEST_F(KeptSettingsTest, SerialPanelKeepsButtonModeAndEdges) { ExpectResistiveSettingsKept(panels.serial, 2, 1); }

}  // namespace
