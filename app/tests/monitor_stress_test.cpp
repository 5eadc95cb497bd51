// The settings program with its real monitor thread beside the GUI thread:
// controllers plugged, unplugged and searched for while the pages work (the
// factory page's words and sensitivity, the transfer dialog, the advanced
// page's search). Run under ThreadSanitizer in CI, where any race between the
// two threads fails the run; here and there the device list must come out right.
#include <chrono>
#include <string>

#include "AppState.h"
#include "DeviceMonitor.h"
#include "frame_fixture.h"
#include "platform/os.h"
#include "resource.h"
#include "sim/hardware.h"
#include "ui/headless.h"

namespace {

// The address-sanitizer build runs about ten times slower; it gets fewer cycles.
#ifndef VELMORA_STRESS_CYCLES
#define VELMORA_STRESS_CYCLES 2000
#endif
constexpr int kCycles = VELMORA_STRESS_CYCLES;
constexpr const wchar_t* kFactoryPassword = L"mw63019472";

class MonitorStress : public FrameTest {
 protected:
  void TearDown() override {
    if (app) app->End();
    FrameTest::TearDown();
  }

  // Runs the GUI until `done`, or for `seconds` of real time at most.
  template <class Done>
  bool RunUntil(Done done, int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      RunFor(200);
    }
    return true;
  }

  bool OnFactoryPage() const { return ShownPage() == &dlg->eng; }

  // The factory page of the active resistive panel, unlocked once.
  bool OpenFactoryPage() {
    if (OnFactoryPage()) return true;
    if (ActiveDevice == 0 || PCTFlag != 0) return false;
    if (RowTexts().empty() || RowTexts().back() != L"Factory")
      ui::PressKey(dlg->Item<ui::ListView>(IDC_FUNCTION_LIST), ui::VK_F5);
    if (RowTexts().empty() || RowTexts().back() != L"Factory") return false;
    ClickRow(static_cast<int>(RowTexts().size()) - 1);
    if (!FactoryUnlocked && dlg->passwd.IsShown()) {
      auto& edit = dlg->passwd.Item<ui::Edit>(IDC_PASSWD_EDIT);
      if (edit.UserType(kFactoryPassword)) ui::PressKey(edit, ui::VK_RETURN);
      ui::PumpMessages();
    }
    return OnFactoryPage();
  }

  // One piece of the factory page's work: a sensitivity, a sensor pattern, auto
  // sensing, a repaint that reads the words, or reading all words.
  bool WorkFactoryPage(int cycle) {
    if (!OpenFactoryPage()) return false;
    EngDlg& page = dlg->eng;
    switch (cycle % 5) {
      case 0: page.Item<ui::ComboBox>(IDC_SENSITIVITY_COMBO).UserSelect(cycle % 7); break;
      case 1: page.Item<ui::ComboBox>(IDC_SENSOR_COMBO).UserSelect(cycle % 5); break;
      case 2: page.Item<ui::Button>(IDC_AUTO_SENSE).UserClick(); break;
      case 3: RepaintPage(page); break;
      case 4:
        if (!dlg->progress.IsShown()) page.Item<ui::Button>(IDC_READ_ALL).UserClick();
        break;
    }
    ui::PumpMessages();
    return true;
  }

  // The advanced page's device search.
  void Search() {
    if (ActiveDevice == 0 || PCTFlag != 0 || dlg->progress.IsShown()) return;
    ClickRow(3);
    if (ShownPage() == &dlg->advance) dlg->advance.Item<ui::Button>(IDC_FIND_RS232).UserClick();
    ui::PumpMessages();
  }
};

// Without controllers every pass asks the GUI thread to hide the wait dialog.
// A pass that waits for it when the main window has gone must not be left
// behind: at the program's end it would call into a window layer that no
// longer exists.
TEST_F(MonitorStress, TheProgramEndsOnlyAfterItsMonitorThread) {
  StartProgram(true);
  ASSERT_TRUE(RunUntil([&] { return MonitorPasses > 2; }, 60)) << "the monitor's first passes";
  dlg->DestroyWindow();
  app->End();
  EXPECT_EQ(RunningMonitorThreads(), 0);
}

TEST_F(MonitorStress, PlugUnplugAndSearchWhileThePagesWork) {
  plug(ResistiveUsb());
  plug(Pct());
  StartProgram(true);
  ASSERT_TRUE(RunUntil([&] { return ButtonTexts().size() == 2; }, 60)) << "the first device list";

  // Two more controllers come and go on their ports, as a user replugs them.
  const std::string extra_panel = plug(ResistiveUsb()), extra_pct = plug(Pct("0x0102"));
  auto attach = [](const std::string& id, bool attached) {
    sim::hardware::update(id, [&](nlohmann::json& r) { r["attached"] = attached; });
  };
  int factory_work = 0;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    switch (cycle % 8) {
      case 0: attach(extra_panel, true); break;
      case 2: attach(extra_panel, false); break;
      case 3: attach(extra_pct, true); break;
      case 6: attach(extra_pct, false); break;
      case 7: Search(); break;
      default: break;
    }
    if (cycle % 3 == 0 && ButtonTexts().size() > 0 && ActiveDevice != 1) ClickButton(1);
    factory_work += WorkFactoryPage(cycle);
    RunFor(150);
  }
  EXPECT_GT(factory_work, kCycles / 4) << "the factory page worked beside the monitor";

  // Every extra controller is gone again: the list shows the two that stayed.
  const bool settled = RunUntil(
      [&] {
        return !dlg->progress.IsShown() && RefreshDevices == 0 && DevNum == 2 && ButtonTexts().size() == 2;
      },
      120);
  std::string buttons;
  for (const auto& text : ButtonTexts()) buttons += " \"" + platform::os::to_utf8(text) + "\"";
  EXPECT_TRUE(settled) << "buttons:" << buttons << ", DevNum " << DevNum << ", RefreshDevices " << RefreshDevices
                       << ", progress shown " << dlg->progress.IsShown();
  EXPECT_EQ(ResNum, 1);
  EXPECT_EQ(PCTNum, 1);
  EXPECT_EQ(ButtonTexts().size(), 2u);
  EXPECT_GT(MonitorPasses, kCycles / 8) << "the monitor thread ran all along";
}

}  // namespace
