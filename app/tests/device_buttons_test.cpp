// Device buttons: names, selection with the save of the previous controller,
// and paging.
#include "AppState.h"
#include "caplib/caplib.h"
#include "frame_fixture.h"
#include "resource.h"
#include "sim/hardware.h"
#include "ui/headless.h"

namespace {

class DeviceButtonsTest : public FrameTest {};

// The flash command that stores a parameter frame on a PCT controller.
bool IsFlashStore(const sim::Event& e, const std::string& device) {
  // rfind with position 0 is a starts-with test. The event must also be a set_feature aimed at
  // this device.
  return e.kind == "set_feature" && e.target == device && e.payload.rfind("08 A8 22", 0) == 0;
}

TEST_F(DeviceButtonsTest, OneResistiveAndOnePctController) {
  plug(ResistiveUsb());
  plug(Pct());
  StartWithDevices();
  const auto names = ButtonTexts();
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[1], L"PCTTOUCH0");
  // ActiveDevice reads 1 both before and after the second button is clicked. PCTFlag is what
  // changes between the two.
  EXPECT_EQ(ActiveDevice, 1);
  EXPECT_EQ(PCTFlag, 0) << "the first device, a resistive one, is active";
  // Only the chosen button's selected flag is 1. After the click the flag moves from the first
  // button to the second.
  EXPECT_EQ(dlg->pm_devices[0]->selected, 1);
  ClickButton(2);
  EXPECT_EQ(ActiveDevice, 1);
  EXPECT_EQ(PCTFlag, 1);
  EXPECT_EQ(ShownPage(), &dlg->pct_general);
  EXPECT_EQ(RowTexts().size(), 3u);
  EXPECT_EQ(dlg->pm_devices[0]->selected, 0);
  EXPECT_EQ(dlg->pm_devices[1]->selected, 1);
}

TEST_F(DeviceButtonsTest, TheWaitCursorShowsWhileAnEmptyFlashIsRead) {
  plug(Pct());  // its flash is empty: the first choice reads it again and again
  StartWithDevices();
  ASSERT_EQ(PCTFlag, 1);
  const auto& changes = ui::headless::WaitCursorChanges();
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_TRUE(changes[0].wait);
  EXPECT_FALSE(changes[1].wait);
  // Exactly two cursor changes are expected, on and then off, at least 3000 ms apart while the
  // empty flash is reread.
  EXPECT_GE(changes[1].at_ms - changes[0].at_ms, 3000u) << "the cursor was not up during the reads";
}

TEST_F(DeviceButtonsTest, SwitchingFromPctToResistiveWritesThePctFlashFirst) {
  const std::string res_id = plug(ResistiveUsb());
  const std::string pct_id = plug(Pct());
  StartWithDevices();
  ClickButton(2);
  ASSERT_EQ(PCTFlag, 1);
  // A page changes a setting: the registry holds it, the flash does not yet.
  ASSERT_NE(SetDuration(0, 7), 0);
  mark_events();
  ClickButton(1);
  EXPECT_EQ(PCTFlag, 0);
  EXPECT_EQ(ActiveDevice, 1);
  EXPECT_EQ(ShownPage(), &dlg->general);
  // A value of 0 means not found, so this relies on real sequence numbers never being 0. The loop
  // keeps the first match of each kind.
  std::int64_t flash_store = 0, first_resistive = 0;
  for (const auto& e : events()) {
    if (!flash_store && IsFlashStore(e, pct_id)) flash_store = e.seq;
    if (!first_resistive && e.target == res_id) first_resistive = e.seq;
  }
  ASSERT_NE(flash_store, 0) << "the PCT controller's parameters are stored in its flash";
  ASSERT_NE(first_resistive, 0) << "the resistive panel's parameters are read";
  // The PCT flash store must come before any event aimed at the resistive panel.
  EXPECT_LT(flash_store, first_resistive);
}

TEST_F(DeviceButtonsTest, ClosingTheWindowStoresTheActiveControllersFlash) {
  const std::string pct_id = plug(Pct());
  StartWithDevices();
  ASSERT_EQ(PCTFlag, 1);
  ASSERT_NE(SetDuration(0, 7), 0);
  mark_events();
  dlg->DestroyWindow();
  bool stored = false;
  for (const auto& e : events()) stored = stored || IsFlashStore(e, pct_id);
  EXPECT_TRUE(stored);
}

TEST_F(DeviceButtonsTest, ASerialPanelThatStopsAnsweringIsRememberedAndRetried) {
  const std::string serial = plug({{"kind", "resistive"}, {"bus", "rs232"}, {"port", "COM1"}});
  plug(Pct());
  // Flips the simulated serial panel's answers flag. The ASSERT sits in a void lambda, so a
  // failure returns only from the lambda.
  const auto answering = [&](bool on) {
    ASSERT_TRUE(sim::hardware::update(serial, [on](nlohmann::json& r) { r["controller"]["answers"] = on; }));
  };
  // Returns an empty string when no message box has appeared yet.
  const auto last_box = [] {
    const auto& boxes = ui::headless::MessageBoxes();
    return boxes.empty() ? std::wstring() : boxes.back().text;
  };
  StartWithDevices();
  ASSERT_EQ(ButtonTexts().size(), 2u);
  ASSERT_EQ(ActiveDevice, 1);
  ASSERT_EQ(PCTFlag, 0);

  answering(false);
  // Switching away and back makes the silent panel be opened again, which fails.
  ClickButton(2);
  ClickButton(1);
  EXPECT_EQ(last_box(), L"No touch panel exists.");
  EXPECT_EQ(ActiveDevice, 0);
  EXPECT_EQ(LostSerialDevice, 1);
  ClickRow(1);
  // A second message box shows that the row click tried the lost panel again and failed again.
  EXPECT_EQ(ui::headless::MessageBoxes().size(), 2u) << "a list click retries the lost panel";
  EXPECT_EQ(ShownPage(), &dlg->general);

  answering(true);
  ClickRow(1);
  EXPECT_EQ(ActiveDevice, 1) << "the panel answers again";
  EXPECT_EQ(ShownPage(), &dlg->mouse);

  answering(false);
  // Setting RefreshDevices asks for the device list to be rebuilt during the run that follows.
  RefreshDevices = 1;
  RunFor(1000);
  EXPECT_EQ(last_box(), L"No serial touch panel exists.") << "the rebuild's first device is the silent panel";
  EXPECT_EQ(ActiveDevice, 0);
  EXPECT_EQ(LostSerialDevice, 1);
  EXPECT_EQ(ShownPage(), &dlg->general);
}

struct PagingCase {
  int resistive, pct;
  bool arrows;
};

TEST_F(DeviceButtonsTest, FourFiveAndTenDevicesPageByFour) {
  // The three cases total 4, 5 and 10 devices. Only 5 and 10 go past one page of four, so only
  // they show the arrows.
  for (const PagingCase c : {PagingCase{1, 3, false}, PagingCase{2, 3, true}, PagingCase{5, 5, true}}) {
    // Each case starts from a fresh machine and app state, and the dialog and app are torn down at
    // the end of the loop body.
    reinit(profile());
    ResetAppState();
    for (int i = 0; i < c.resistive; ++i) plug(ResistiveUsb());
    // Each PCT device gets its own pid, from 0x0101 upward.
    for (int i = 0; i < c.pct; ++i) plug(Pct("0x010" + std::to_string(i + 1)));
    StartWithDevices();
    const int n = c.resistive + c.pct;
    ASSERT_EQ(static_cast<int>(dlg->pm_devices.size()), n) << n << " devices";
    EXPECT_EQ(dlg->GetDlgItem(IDC_NEXT_DEVICES)->IsShown(), c.arrows) << n;
    EXPECT_EQ(dlg->GetDlgItem(IDC_PREV_DEVICES)->IsShown(), c.arrows) << n;
    auto shown = [&] {
      std::vector<int> ids;
      for (const auto& b : dlg->pm_devices)
        if (b->IsShown()) ids.push_back(b->GetDlgCtrlID() - IDC_DEVICE_BUTTON_FIRST + 1);
      return ids;
    };
    EXPECT_EQ(shown().size(), static_cast<std::size_t>(std::min(n, 4)));
    if (n == 5) {
      dlg->Command(IDC_NEXT_DEVICES, ui::BN_CLICKED);
      EXPECT_EQ(shown(), std::vector<int>{5});
      dlg->Command(IDC_PREV_DEVICES, ui::BN_CLICKED);
      EXPECT_EQ(shown(), (std::vector<int>{1, 2, 3, 4}));
    }
    if (n == 10) {
      // With ten buttons, three Next clicks leave DevicePage at 2 and only button 9 shown.
      for (int i = 0; i < 3; ++i) dlg->Command(IDC_NEXT_DEVICES, ui::BN_CLICKED);
      EXPECT_EQ(dlg->DevicePage, 2);
      EXPECT_EQ(shown(), std::vector<int>{9}) << "button 10 exists but is never shown";
    }
    dlg->DestroyWindow();
    app.reset();
  }
}

TEST_F(DeviceButtonsTest, DrawsTheSelectedButtonSunkenWithItsTextShifted) {
  plug(Pct());
  plug(Pct("0x0102"));
  StartWithDevices();
  // Messages are pumped so the buttons paint before their drawing is read.
  ui::PumpMessages();
  // Returns the first edge drawn. If there is none, it records a failure and returns Raised so the
  // comparison below still runs.
  const auto edge_of = [](const CToggleButton& b) {
    for (const auto& op : ui::headless::Drawing(b))
      if (op.kind == ui::headless::DrawOp::Kind::Edge) return op.edge;
    ADD_FAILURE() << "no edge drawn";
    return ui::Edge::Raised;
  };
  EXPECT_EQ(edge_of(*dlg->pm_devices[0]), ui::Edge::Sunken);
  EXPECT_EQ(edge_of(*dlg->pm_devices[1]), ui::Edge::Raised);
}

}  // namespace
