// What the resistive pages set reaches the panel's working words at once; the
// program makes it permanent when it leaves the panel for another controller
// and when it ends, so that the panel keeps it through a replug.
#include "frame_fixture.h"
#include "platform/registry.h"
#include "resistive_panel.h"

namespace {

class KeptSettingsTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    platform::registry::create_key("SOFTWARE\\Velmora");
    platform::registry::set_dword("SOFTWARE\\Velmora", "Edge", 1);
    usb = plug(resistive_panel::Entry("usb"));
    serial = plug(resistive_panel::Entry("rs232"));
    StartWithDevices();
    ASSERT_EQ(ButtonTexts().size(), 2u);
  }
  std::string usb, serial;  // buttons 1 and 2
};

TEST_F(KeptSettingsTest, UsbPanelKeepsButtonModeAndEdges) { ExpectResistiveSettingsKept(usb, 1, 2); }

TEST_F(KeptSettingsTest, SerialPanelKeepsButtonModeAndEdges) { ExpectResistiveSettingsKept(serial, 2, 1); }

}  // namespace
