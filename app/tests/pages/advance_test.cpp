// The advanced page on simulated machines with resistive USB and RS-232
// panels: which buttons work without a controller, the calibrations and the
// System Information tool as started programs, the device search handed over
// to the monitor, and the touch-information transfers through their file
// dialogs.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AppState.h"
#include "Libraries.h"
#include "frame_fixture.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "resistive_panel.h"
#include "resource.h"
#include "sim/hardware.h"
#include "ui/app.h"
#include "ui/headless.h"

namespace {

using namespace resistive_panel;

// Index of the advanced row in the main window's function list, counted from zero; ShowPage clicks
// it to bring this page up.
constexpr int kAdvanceRow = 3;
// Registry key whose Path value the System Information button reads; each case of the system-tool
// test deletes it and rebuilds it as needed.
constexpr const char* kSystemInfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSInfo";
// The path contains blanks; the expected start command wraps it in double quotes so it reaches the
// launcher as a single argument.
constexpr const char* kSystemInfoPath = "C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo\\msinfo32.exe";
// The four buttons that need an active controller: both calibrations and the two touch-information
// transfers. They are disabled when there is no controller and enabled once a panel is active.
const std::vector<int> kControllerButtons = {IDC_4PNTS_BUTTON, IDC_25POINTS_BUTTON, IDC_TOUCH_TOOL, IDC_TOUCH_WTOOL};

// Fixture for the advanced page. ids holds the simulated devices in plug order and is indexed from
// zero, while device buttons and ActiveDevice count from one. So after ClickButton(2) the active
// panel's record is Eeprom(1).
class AdvanceTest : public FrameTest {
 protected:
  // The panels plugged, the program started, the k-th one active and the page shown.
  void OpenPage(const std::vector<nlohmann::json>& panels, int k = 1) {
    // plug returns each panel's simulator id, and the ids are kept in the order the panels were
    // plugged.
    for (const auto& panel : panels) ids.push_back(plug(panel));
    StartWithDevices();
    // Device 1 is active after start-up, so another device button is clicked only when a different
    // one is wanted, and the assertion then confirms it.
    if (k != 1) ClickButton(k);
    ASSERT_EQ(ActiveDevice, k);
    ShowPage();
  }
  void ShowPage() {
    ClickRow(kAdvanceRow);
    ASSERT_EQ(ShownPage(), &page());
    // Events are marked after the page is shown, so later frame checks cover only what the test's
    // own clicks send.
    mark_events();
  }

  AdvanceDlg& page() const { return dlg->advance; }
  bool enabled(int id) const { return page().GetDlgItem(id)->IsWindowEnabled(); }
  std::wstring text(int id) const { return page().GetDlgItem(id)->GetWindowText(); }
  void Click(int id) { ClickControl(page(), id); }
  void RunTransfer() {
    // Transfers run after the click has returned, behind the progress dialog, so their results can
    // only be checked once the dialog has hidden itself.
    ui::RunUntil([&] { return !dlg->progress.IsShown(); });
  }
  std::vector<std::string> Started() const { return StartedPrograms(); }
  // Texts of every message box the headless UI has recorded since its last Reset, in the order
  // they were shown.
  std::vector<std::wstring> Boxes() const {
    std::vector<std::wstring> texts;
    for (const auto& b : ui::headless::MessageBoxes()) texts.push_back(b.text);
    return texts;
  }
  std::vector<int> Eeprom(int k) const {
    // The k-th plugged device's EEPROM words in the simulator, with k counted from zero into ids.
    return sim::hardware::record(ids.at(k))->at("controller").at("eeprom").get<std::vector<int>>();
  }
  // The 100 words of a touch-information file (16-bit values).
  static std::vector<int> FileWords(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<int> words;
    // Each word takes 4 bytes, but only the first two are read, low byte first. For example, bytes
    // BC 0A 00 00 give 0x0ABC. Reading stops after 100 words or when the bytes run out, so a
    // 402-byte file yields exactly 100 words.
    for (std::size_t n = 0; n < 100 && 4 * n + 1 < bytes.size(); ++n) words.push_back(bytes[4 * n] | bytes[4 * n + 1] << 8);
    return words;
  }
  // Directory of the running program, compared with the working directory after a cancelled file
  // dialog.
  static std::filesystem::path ProgramDir() { return platform::process::own_directory(); }

  std::vector<std::string> ids;
};

TEST_F(AdvanceTest, WithoutControllerOnlyTheSearchAndTheSystemToolWork) {
  // The program starts with nothing plugged, and pumping lets start-up finish before the page is
  // shown.
  StartProgram();
  ui::PumpMessages();
  ShowPage();
  EXPECT_TRUE(enabled(IDC_FIND_RS232));
  EXPECT_TRUE(enabled(IDC_SYSTEM_TOOL));
  for (int id : kControllerButtons) EXPECT_FALSE(enabled(id)) << id;
  EXPECT_EQ(text(IDC_4PNTS_BUTTON), L"4 points calibration") << "the information page's key";
  EXPECT_EQ(text(IDC_FIND_RS232), L"Search Device");
  // The rotation controls stay hidden on this page.
  for (int id : {IDC_ROTATION_GROUP, IDC_MANUAL_RIGHT_BUTTON, IDC_ROTATE_0, IDC_ROTATE_90, IDC_ROTATE_180, IDC_ROTATE_270})
    EXPECT_FALSE(page().GetDlgItem(id)->IsShown()) << id;

  // The command is sent straight to the page, bypassing the disabled button, so the handler itself
  // must refuse. It shows one box and opens no file dialog or progress dialog.
  page().Command(IDC_TOUCH_TOOL, ui::BN_CLICKED);
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"No touchscreen!"}) << "a transfer reached anyway";
  EXPECT_TRUE(ui::headless::FileDialogs().empty());
  EXPECT_FALSE(dlg->progress.IsShown());
}

TEST_F(AdvanceTest, CalibrationsRunCalibwizForTheActiveControllerToTheEnd) {
  // Three panels are plugged and the second, the serial one, is made active before the page is
  // shown.
  OpenPage({Entry("usb"), Entry("rs232"), Entry("usb")}, 2);
  for (int id : kControllerButtons) EXPECT_TRUE(enabled(id)) << id;
  // Both calibrations are expected to start calibwiz with -D1 and their point count.
  ExpectClickRunsProgram(page(), IDC_4PNTS_BUTTON, "calibwiz.exe -D1 -4", "-D1 -4");
  ExpectClickRunsProgram(page(), IDC_25POINTS_BUTTON, "calibwiz.exe -D1 -25", "-D1 -25");
}

TEST_F(AdvanceTest, SearchHandsTheListToTheMonitorAndWaitsForItsRebuild) {
  // Each case says whether a serial panel is plugged before the search and how many device buttons
  // should exist after it.
  const struct {
    const char* name;
    bool plug_serial;
    std::size_t buttons;
  } cases[] = {{"a new serial panel", true, 2}, {"nothing new", false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's window and app are destroyed and the simulator and globals reset, so
    // each case starts from a fresh program. ids is cleared because OpenPage appends to it.
    if (dlg) dlg->DestroyWindow(), dlg.reset(), app.reset();
    reinit(profile());
    ResetAppState();
    ids.clear();
    OpenPage({Entry("usb")});
    platform::registry::create_key("SOFTWARE\\VelmoraRes");
    platform::registry::set_dword("SOFTWARE\\VelmoraRes", "Rs232", 1);
    // Plugged without a device-change message: only the search finds it.
    if (c.plug_serial) plug(Entry("rs232"));

    Click(IDC_FIND_RS232);
    // The click returns at once, with the button disabled and no wait cursor. The search is handed
    // to the monitor through these globals: ForceListUpdate is raised, both old device counts are
    // zeroed and no tool is marked as running.
    EXPECT_FALSE(enabled(IDC_FIND_RS232));
    EXPECT_FALSE(ui::WaitCursorShown());
    EXPECT_EQ(SearchFromPCTPage, 0);
    EXPECT_EQ(ForceListUpdate, 1);
    EXPECT_EQ(PCTOldNum, 0);
    EXPECT_EQ(ResOldNum, 0);
    EXPECT_EQ(ToolRunning, 0);
    // The panels have already been counted when the click returns: 2 when the serial panel was
    // plugged, 1 otherwise.
    EXPECT_EQ(res::GetTouchPanels(), static_cast<int>(c.buttons));

    // Three seconds of the main window's timer are not enough; only the monitor publishing its
    // rebuilt list re-enables the button and clears ForceListUpdate.
    RunFor(3000);
    EXPECT_FALSE(enabled(IDC_FIND_RS232)) << "the main window's timer alone does not end the search";
    PassesUntilPublished();
    EXPECT_TRUE(enabled(IDC_FIND_RS232));
    EXPECT_EQ(ForceListUpdate, 0);
    // A further second lets the main window rebuild its device buttons from the published list.
    RunFor(1000);
    EXPECT_EQ(ButtonTexts().size(), c.buttons);
  }
}

TEST_F(AdvanceTest, SystemToolStartsTheProgramTheRegistryNamesWithoutWaiting) {
  const struct {
    const char* name;
    const char* path;  // nullptr: no value
    std::vector<std::string> started;
  } cases[] = {
      {"path with blanks", kSystemInfoPath, {std::string("shown new-group \"") + kSystemInfoPath + "\""}},
      {"no value", nullptr, {}},
      {"quote in the path", "C:\\Tools\\msinfo32.exe\" -evil", {}},
      {"no full path", "msinfo32.exe", {}},
  };
  // The program is started once; each case only changes the registry before clicking.
  StartProgram();
  ui::PumpMessages();
  ShowPage();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The key is deleted first so a Path left by the previous case cannot carry over; in the
    // no-value case the key stays absent.
    platform::registry::delete_key(kSystemInfoKey);
    if (c.path) {
      platform::registry::create_key(kSystemInfoKey);
      platform::registry::set_string(kSystemInfoKey, "Path", c.path);
    }
    // Events are marked before the click, so the check sees only the program this click starts.
    mark_events();
    Click(IDC_SYSTEM_TOOL);
    EXPECT_EQ(Started(), c.started);
    // The button stays enabled because the tool is started without waiting for it to end.
    EXPECT_TRUE(enabled(IDC_SYSTEM_TOOL));
    EXPECT_TRUE(ui::headless::MessageBoxes().empty()) << "failures are silent";
  }
}

TEST_F(AdvanceTest, DownloadSavesTheWordsUnderTheChosenNameWithBinAdded) {
  const struct {
    // A chosen name without .bin gets the extension added; a name already ending in .bin is kept
    // as it is.
    const char *chosen, *stored;
  } cases[] = {{"touch", "touch.bin"}, {"data.bin", "data.bin"}};
  OpenPage({Entry("usb")});
  // The EEPROM is read once beforehand; a download only reads the controller, so the same words
  // serve every case.
  const std::vector<int> eeprom = Eeprom(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    // Reset clears the recorded dialogs and boxes, so each case sees exactly one file dialog and
    // one box.
    ui::headless::Reset();
    // The answer is queued before the click because the file dialog is shown during the click.
    ui::headless::AnswerFileDialog((machine_dir() / c.chosen).wstring());
    Click(IDC_TOUCH_TOOL);
    EXPECT_TRUE(dlg->progress.IsShown()) << "the transfer runs after the click returned";
    EXPECT_EQ(dlg->progress.GetDlgItem(IDC_LOAD_STATIC)->GetWindowText(), L"Loading now...");
    EXPECT_TRUE(enabled(IDC_TOUCH_TOOL));
    RunTransfer();

    ASSERT_EQ(ui::headless::FileDialogs().size(), 1u);
    const auto& asked = ui::headless::FileDialogs()[0];
    // A save dialog with no default extension, so the program itself adds the .bin seen in the
    // first case.
    EXPECT_FALSE(asked.open);
    EXPECT_EQ(asked.filter, L"bin File (*.bin)|*.bin||");
    EXPECT_EQ(asked.initial_dir, L".\\");
    EXPECT_EQ(asked.default_ext, L"");
    EXPECT_TRUE(asked.hide_read_only);
    EXPECT_TRUE(asked.overwrite_prompt);

    // 402 bytes: 100 words of 4 bytes each, plus two trailing bytes.
    EXPECT_EQ(std::filesystem::file_size(machine_dir() / c.stored), 402u);
    EXPECT_EQ(FileWords(machine_dir() / c.stored), eeprom);
    EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"Reading the touch information is complete."});
  }
  // The second case must not have gained a doubled extension.
  EXPECT_FALSE(std::filesystem::exists(machine_dir() / "data.bin.bin"));
}

TEST_F(AdvanceTest, WriteSendsTheChosenFileToTheSerialPanel) {
  // Word 7 differs on the two panels, so the serial panel's final contents show whether the USB
  // panel's file was really written to it.
  OpenPage({Entry("usb", {{"words", {{"7", 0x0ABC}}}}), Entry("rs232", {{"words", {{"7", 0x0123}}}})});
  // A file made by a download from the USB panel, written to the serial one.
  ui::headless::AnswerFileDialog((machine_dir() / "first.bin").wstring());
  Click(IDC_TOUCH_TOOL);
  RunTransfer();
  const std::vector<int> file_words = FileWords(machine_dir() / "first.bin");
  ASSERT_EQ(file_words[7], 0x0ABC);
  // Device button 2 makes the serial panel active; the page is then shown again and events
  // re-marked.
  ClickButton(2);
  ShowPage();

  ui::headless::Reset();
  ui::headless::AnswerFileDialog((machine_dir() / "first.bin").wstring());
  // A write asks with an open dialog, and its progress dialog says Writing instead of Loading.
  Click(IDC_TOUCH_WTOOL);
  EXPECT_EQ(dlg->progress.GetDlgItem(IDC_LOAD_STATIC)->GetWindowText(), L"Writing now...");
  RunTransfer();

  ASSERT_EQ(ui::headless::FileDialogs().size(), 1u);
  EXPECT_TRUE(ui::headless::FileDialogs()[0].open);
  // Eeprom(1) is the serial panel, and all 100 of its words now equal the file's.
  EXPECT_EQ(Eeprom(1), file_words);
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"Writing the touch information is complete."});
  // After the write completes, the advanced page is still the one shown.
  EXPECT_EQ(ShownPage(), &page());
}

TEST_F(AdvanceTest, CancellingTheFileDialogTransfersNothingAndRestoresTheProgramFolder) {
  OpenPage({Entry("usb")});
  for (int button : {IDC_TOUCH_TOOL, IDC_TOUCH_WTOOL}) {
    SCOPED_TRACE(button);
    // The working directory is moved away before each click. After the cancel it must be the
    // program's directory again, whatever it was before.
    std::filesystem::current_path(machine_dir());
    ui::headless::Reset();
    // No answer is queued, so the headless file dialog is cancelled.
    Click(button);  // unanswered: cancelled
    EXPECT_EQ(ui::headless::FileDialogs().size(), 1u);
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), ProgramDir()));
    EXPECT_FALSE(dlg->progress.IsShown());
    EXPECT_TRUE(enabled(button));
    // Four seconds are run and still no frame reaches the panel, so a cancel leaves nothing queued
    // to run later.
    RunFor(4000);
    EXPECT_TRUE(FramesSent(events(), ids[0]).empty());
  }
}

}  // namespace
