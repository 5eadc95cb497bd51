// A settings program on a fresh simulated machine: the application started,
// the main window created headless, the monitor's passes and the timers run
// on the virtual clock by the test.
#pragma once
#include <filesystem>
#include <memory>

#include "DeviceMonitor.h"
#include "TestListApp.h"
#include "TestListDlg.h"
#include "velmora_test/machine_test.h"

class FrameTest : public velmora_test::MachineTest {
 protected:
  nlohmann::json profile() const override;
  void SetUp() override;
  void TearDown() override;

  // Starts the program and creates its main window; the monitor runs as the
  // test's passes, or as the program's own thread.
  void StartProgram(bool monitor_thread = false);
  // One monitor pass; its pause, or nullopt when the monitor stopped.
  std::optional<std::uint32_t> Pass();
  // The program ends as when its window is closed and starts again on the
  // same machine, with the devices it then finds.
  void RestartProgram();
  // Passes, each followed by its pause, until one ends a complete pass.
  void PassesUntilPublished(int max_passes = 70);
  // Runs the main window's messages and timers for ms of the platform clock.
  virtual void RunFor(std::uint64_t ms);
  // The first device list: passes, then the timer turns it into buttons.
  void StartWithDevices();
  std::vector<std::wstring> ButtonTexts() const;
  std::vector<std::wstring> RowTexts() const;
  // The page shown now (exactly one is expected).
  SettingsPage* ShownPage() const;
  // The user's input, with the messages that follow it; a desktop fixture
  // gives it through the toolkit's own events.
  // A click on one of a page's buttons.
  virtual void ClickControl(ui::Dialog& page, int id);
  // A page's slider dragged to `position` and let go.
  virtual void ReleaseSlider(ui::Dialog& page, int id, int position);
  // A page painted again, reading what it shows on the way.
  virtual void RepaintPage(ui::Dialog& page);
  // The command lines of the programs started since the last mark.
  std::vector<std::string> StartedPrograms() const;
  virtual void ClickRow(int row);
  virtual void ClickButton(int k);
  // How many times a window's paint handler ran, on the fixture's backend.
  virtual int PaintCount(const ui::Window& window) const;
  // Every row of the active controller's function list chosen in turn (the
  // factory page unlocked when it asks) and its page left open for 5 s: no
  // page or frame paint, nothing exchanged with the machine.
  void ExpectEveryPageIdle(const std::string& family);
  // Clicks a page's button that runs a sibling program: the program started
  // with `command_line` and ran with `arguments` before the click returned;
  // then the windows are back, the monitor runs again, the button works and
  // the focus is on the window's first tab stop.
  void ExpectClickRunsProgram(SettingsPage& page, int button, const std::string& command_line,
                              const std::string& arguments);

  // Button mode and an up edge set on the pages of the resistive panel
  // `panel_id` (device button `button`, the edge row listed, another
  // controller beside it) are shown again and kept in the panel's EEPROM
  // after a switch to the other controller and back; the edge set again then
  // is kept through a restart and a replug.
  void ExpectResistiveSettingsKept(const std::string& panel_id, int button, int other_button);
  // A USB and an RS-232 panel (device buttons 1 and 2) with the edge row
  // listed, and the program started with both; their ids.
  struct TwoPanels {
    std::string usb, serial;
  };
  TwoPanels StartWithTwoResistivePanels();

  // A PCT controller with the stack velmora-sim plugs by default, which the
  // library rates ready at its first check.
  static nlohmann::json Pct(const std::string& pid = "0x0101");
  static nlohmann::json ResistiveUsb();

  std::unique_ptr<CTestListApp> app;
  std::unique_ptr<CTestListDlg> dlg;
  std::unique_ptr<DeviceMonitor> monitor;
  std::filesystem::path language_dir;
};
