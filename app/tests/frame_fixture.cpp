/*
 * Sets up and drives the program for the frame tests on a simulated machine. SetUp resets the app
 * and headless UI state, points resources at the build directory and copies the language
 * catalogue, and TearDown destroys any window before releasing the dialog and app. StartProgram
 * creates the app and the main dialog and, unless the dialog runs its own monitor thread, a
 * DeviceMonitor that the test steps with Pass. StartWithDevices then runs passes until the monitor
 * publishes a list and lets 1200 ms of UI time pass. The rest are click, read and expectation
 * helpers that pump messages after each user action, so state is settled before it is checked.
 */
#include "frame_fixture.h"

#include "AppState.h"
#include "Localization.h"
#include "pages/resistive_panel.h"
#include "platform/os.h"
#include "platform/registry.h"
#include "resource.h"
#include "sim/hardware.h"
#include "ui/headless.h"
#include "ui/resources.h"

// The empty built-in profile, plus one service window and the capfilt driver.
nlohmann::json FrameTest::profile() const {
  auto p = velmora_test::builtin_profile("empty");
  p["windows"] = nlohmann::json::array({{{"title", "velmoraservice"}, {"class", "VelmoraServiceWnd"}, {"owner", "service"}}});
  p["drivers"] = nlohmann::json::array({"capfilt"});
  return p;
}

void FrameTest::SetUp() {
  MachineTest::SetUp();
  ResetAppState();
  ui::headless::Reset();
  const auto bin = velmora_test::bin_dir();
  ui::resources::SetDirectory(bin / "resources");
  // The program remembers its language in its catalogue: each test works on a copy.
  language_dir = machine_dir() / "program";
  std::filesystem::create_directories(language_dir);
  std::filesystem::copy_file(bin / "language.ini", language_dir / "language.ini");
  std::filesystem::copy(bin / "lang", language_dir / "lang", std::filesystem::copy_options::recursive);
  // Appending an empty path element gives LanguageFolder a trailing separator.
  LanguageFolder = (language_dir / "").string();
}

void FrameTest::TearDown() {
  // The IsWindow check skips a dialog a test already destroyed. The dialog is released before the
  // app.
  if (dlg && dlg->IsWindow()) dlg->DestroyWindow();
  dlg.reset();
  app.reset();
  LanguageFolder.clear();
  MachineTest::TearDown();
}

// Pass and PassesUntilPublished use the monitor created here, so they work only when
// monitor_thread is false.
void FrameTest::StartProgram(bool monitor_thread) {
  app = std::make_unique<CTestListApp>();
  ASSERT_TRUE(app->Start());
  dlg = std::make_unique<CTestListDlg>(monitor_thread);
  ASSERT_TRUE(dlg->Create(nullptr)) << dlg->LastError();
  dlg->ShowWindow(true);
  if (!monitor_thread) {
    monitor = std::make_unique<DeviceMonitor>(*dlg->MonitorLink());
    monitor->Start();
  }
  ui::PumpMessages();
}

// The monitor is dropped after the window is destroyed and before the dialog it is linked to is
// released. StartWithDevices then brings the program back with its own monitor.
void FrameTest::RestartProgram() {
  dlg->DestroyWindow();
  monitor.reset();
  dlg.reset();
  app.reset();
  ResetAppState();
  StartWithDevices();
}

std::optional<std::uint32_t> FrameTest::Pass() { return monitor->RunPass(); }

// Stops as soon as MonitorPasses changes or after max_passes passes, sleeping for any nonzero
// pause a pass returns. If nothing is published, it returns without failing.
void FrameTest::PassesUntilPublished(int max_passes) {
  const int before = MonitorPasses;
  for (int i = 0; i < max_passes && MonitorPasses == before; ++i)
    if (auto pause = Pass(); pause && *pause) platform::os::sleep_ms(*pause);
}

void FrameTest::RunFor(std::uint64_t ms) { ui::headless::RunFor(ms); }

void FrameTest::StartWithDevices() {
  StartProgram();
  PassesUntilPublished();
  RunFor(1200);
}

std::vector<std::wstring> FrameTest::ButtonTexts() const {
  std::vector<std::wstring> texts;
  for (const auto& b : dlg->pm_devices) texts.push_back(b->GetWindowText());
  return texts;
}

std::vector<std::wstring> FrameTest::RowTexts() const {
  auto& list = dlg->Item<ui::ListView>(IDC_FUNCTION_LIST);
  std::vector<std::wstring> rows;
  for (int r = 0; r < list.GetItemCount(); ++r) rows.push_back(list.GetItemText(r, 0));
  return rows;
}

// Returns null when no page is shown. With two or more shown, it records a failure and returns the
// last one.
SettingsPage* FrameTest::ShownPage() const {
  SettingsPage* shown = nullptr;
  int shown_index = -1, index = 0;
  for (SettingsPage* page : dlg->Pages()) {
    if (page->IsShown()) {
      EXPECT_EQ(shown, nullptr) << "two pages shown: number " << shown_index << " and " << index << " of the pages";
      shown = page;
      shown_index = index;
    }
    ++index;
  }
  return shown;
}

void FrameTest::ClickRow(int row) {
  auto& list = dlg->Item<ui::ListView>(IDC_FUNCTION_LIST);
  const ui::Rect r = list.GetItemRect(row);
  // Clicks 2 px inside the row rectangle's top-left corner, so the click lands on that row.
  list.UserClick({r.left + 2, r.top + 2});
  ui::PumpMessages();
}

void FrameTest::ClickControl(ui::Dialog& page, int id) {
  ASSERT_TRUE(page.Item<ui::Button>(id).UserClick()) << id;
  ui::PumpMessages();
}

void FrameTest::ReleaseSlider(ui::Dialog& page, int id, int position) {
  auto& slider = page.Item<ui::Slider>(id);
  // The release follows only a successful drag, and messages are pumped after it so the page
  // reacts first.
  ASSERT_TRUE(slider.UserDrag(position));
  slider.UserRelease();
  ui::PumpMessages();
}

void FrameTest::RepaintPage(ui::Dialog& page) {
  page.Invalidate();
  ui::PumpMessages();
}

std::vector<std::string> FrameTest::StartedPrograms() const {
  std::vector<std::string> lines;
  for (const auto& e : events("process")) lines.push_back(e.payload);
  return lines;
}

int FrameTest::PaintCount(const ui::Window& window) const { return ui::headless::PaintCount(window); }

void FrameTest::ExpectEveryPageIdle(const std::string& family) {
  const auto rows = RowTexts();
  ASSERT_FALSE(rows.empty());
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    SCOPED_TRACE(family + " row " + std::to_string(row) + " " + std::string(rows[row].begin(), rows[row].end()));
    ClickRow(row);
    // A page behind the password dialog is opened by typing the password and pressing Return.
    if (dlg->passwd.IsShown()) {
      auto& edit = dlg->passwd.Item<ui::Edit>(IDC_PASSWD_EDIT);
      ASSERT_TRUE(edit.UserType(L"mw63019472"));
      ui::PressKey(edit, ui::VK_RETURN);
      ui::PumpMessages();
    }
    SettingsPage* page = ShownPage();
    ASSERT_NE(page, nullptr);
    RunFor(1500);  // what a page starts on being shown settles first
    mark_events();
    const int page_paints = PaintCount(*page), frame_paints = PaintCount(*dlg);
    // After a 1500 ms settle, 5000 more ms must log no events and add no paints to the page or the
    // frame.
    RunFor(5000);
    const auto logged = events();
    // The streamed message is built only when the expectation fails, so front() is read only when
    // events were logged.
    EXPECT_TRUE(logged.empty()) << logged.size() << " events, first: " << logged.front().kind << " "
                                << logged.front().target << " " << logged.front().payload;
    EXPECT_EQ(PaintCount(*page), page_paints);
    EXPECT_EQ(PaintCount(*dlg), frame_paints);
  }
}

void FrameTest::ClickButton(int k) {
  // k is 1-based. at() throws for a button number past the end.
  ASSERT_TRUE(dlg->pm_devices.at(k - 1)->UserClick());
  ui::PumpMessages();
}

void FrameTest::ExpectClickRunsProgram(SettingsPage& page, int button, const std::string& command_line,
                                       const std::string& arguments) {
  SCOPED_TRACE(command_line);
  mark_events();
  ClickControl(page, button);
  const auto started = events("process");
  ASSERT_EQ(started.size(), 1u);
  // Exactly one process start with this payload, and one program run with the given arguments,
  // must come from the click.
  EXPECT_EQ(started[0].payload, "shown same-group " + command_line);
  const auto ran = events("program");
  ASSERT_EQ(ran.size(), 1u) << "the program ran before the click returned";
  EXPECT_EQ(ran[0].payload, arguments);
  EXPECT_EQ(ToolRunning, 0);
  EXPECT_TRUE(dlg->IsShown());
  EXPECT_TRUE(page.IsShown());
  EXPECT_TRUE(page.GetDlgItem(button)->IsWindowEnabled());
  // The button that had the focus was disabled when the window came back.
  EXPECT_TRUE(dlg->GetDlgItem(IDC_FUNCTION_LIST)->HasFocus()) << "the focus is not on the first tab stop";
}

// The Edge value is written before plugging. The USB panel is plugged first and the serial one
// second, and their IDs are returned in that order.
FrameTest::TwoPanels FrameTest::StartWithTwoResistivePanels() {
  platform::registry::create_key("SOFTWARE\\Velmora");
  platform::registry::set_dword("SOFTWARE\\Velmora", "Edge", 1);
  TwoPanels panels{plug(resistive_panel::Entry("usb")), plug(resistive_panel::Entry("rs232"))};
  StartWithDevices();
  EXPECT_EQ(ButtonTexts().size(), 2u);
  return panels;
}

void FrameTest::ExpectResistiveSettingsKept(const std::string& panel_id, int button, int other_button) {
  constexpr int kMouseRow = 1, kEdgeRow = 4, kUpEdgeWord = 73, kReportModeWord = 51;
  const auto word = [&](const char* copy, int address) {
    return sim::hardware::record(panel_id)->at("controller").at(copy).at(address).get<int>();
  };
  ClickButton(button);
  ClickRow(kMouseRow);
  ClickControl(dlg->mouse, IDC_BUTTON_MODE);
  ClickRow(kEdgeRow);
  // Dragged to 255, but only a value above 200 is required.
  ReleaseSlider(dlg->edge, IDC_UP_EDGE_SLIDER, 255);
  int edge = word("ram", kUpEdgeWord);
  ASSERT_EQ(word("ram", kReportModeWord), 1);
  ASSERT_GT(edge, 200) << "the slider went where it was dragged";

  // Each check chooses the panel again and requires the mouse page, the edge slider, its edit box
  // and the EEPROM words to match what was set in RAM.
  const auto expect_shown = [&](const char* after) {
    SCOPED_TRACE(after);
    ClickButton(button);
    ClickRow(kMouseRow);
    EXPECT_EQ(dlg->mouse.Item<ui::Button>(IDC_BUTTON_MODE).GetCheck(), 1);
    EXPECT_EQ(dlg->mouse.Item<ui::Button>(IDC_DRAWING_MODE).GetCheck(), 0);
    ClickRow(kEdgeRow);
    EXPECT_EQ(dlg->edge.Item<ui::Slider>(IDC_UP_EDGE_SLIDER).GetPos(), edge);
    EXPECT_EQ(dlg->edge.GetDlgItem(IDC_UP_EDGE_EDIT)->GetWindowText(), std::to_wstring(edge));
    EXPECT_EQ(word("eeprom", kUpEdgeWord), edge);
    EXPECT_EQ(word("eeprom", kReportModeWord), 1);
  };
  ClickButton(other_button);
  expect_shown("a switch to the other controller and back");
  ReleaseSlider(dlg->edge, IDC_UP_EDGE_SLIDER, 300);  // kept by the save at exit
  edge = word("ram", kUpEdgeWord);
  ASSERT_GT(edge, 250);
  RestartProgram();
  expect_shown("a restart");
  sim::hardware::unplug(panel_id);
  ui::PumpMessages();  // the machine's change notice
  PassesUntilPublished();
  RunFor(1000);
  std::string reason;
  ASSERT_TRUE(sim::hardware::replug(panel_id, reason)) << reason;
  ui::PumpMessages();
  PassesUntilPublished();
  RunFor(1000);
  // Fewer buttons than the panel's number means the replug was not noticed, so the search on the
  // advanced page is used to find it.
  if (static_cast<int>(dlg->pm_devices.size()) < button) {
    // A serial port gives no notice: the user has the advanced page search.
    constexpr int kAdvanceRow = 3;
    ClickRow(kAdvanceRow);
    ClickControl(dlg->advance, IDC_FIND_RS232);
    PassesUntilPublished();
    RunFor(1000);
  }
  expect_shown("a replug");
}

nlohmann::json FrameTest::Pct(const std::string& pid) {
  return {{"kind", "pct"}, {"pid", pid}, {"collections", {"digitizer", "configuration", "mouse", "pen"}},
          {"firmware", {{"firmware_id", "0x30120183"}, {"xml_id1", "0x0102"}, {"xml_id2", "0x0304"}}}};
}

nlohmann::json FrameTest::ResistiveUsb() { return {{"kind", "resistive"}, {"bus", "usb"}}; }
