// Resistive settings made on the desktop are kept by the panel: a report mode
// clicked and an edge dragged come back after a switch to the other panel and
// back, a restart of the program and a replug.
#include "desktop_fixture.h"
#include "pages/resistive_panel.h"
#include "platform/registry.h"

namespace {

class KeptSettingsDesktopTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    platform::registry::create_key("SOFTWARE\\Velmora");
    platform::registry::set_dword("SOFTWARE\\Velmora", "Edge", 1);
    usb = plug(resistive_panel::Entry("usb"));
    serial = plug(resistive_panel::Entry("rs232"));
    StartWithDevices();
    ASSERT_EQ(ButtonTexts().size(), 2u);
  }
  std::string usb, serial;  // buttons 1 and 2
};

TEST_F(KeptSettingsDesktopTest, UsbPanelKeepsButtonModeAndEdges) { ExpectResistiveSettingsKept(usb, 1, 2); }

TEST_F(KeptSettingsDesktopTest, SerialPanelKeepsButtonModeAndEdges) { ExpectResistiveSettingsKept(serial, 2, 1); }

}  // namespace
