// The touch-information transfer dialog on simulated machines with resistive
// USB and RS-232 panels: the words that reach the panel's EEPROM or the file,
// the report-mode bracket around a transfer, the progress shown, and panels
// or files that fail on the way.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AppState.h"
#include "CProgressDlg.h"
#include "ColoredList.h"
#include "TouchInfoFile.h"
#include "TouchWords.h"
#include "frame_fixture.h"
#include "resistive_panel.h"
#include "resource.h"
#include "sim/hardware.h"
#include "ui/app.h"
#include "ui/headless.h"

namespace {

using namespace resistive_panel;

constexpr int kReportModeAddress = 51;
constexpr int kInitialReportMode = 1;

// Distinct linearization and tail words; the words the controller acts on
// keep their factory values, the report mode is 1.
nlohmann::json PanelWords() {
  nlohmann::json words = nlohmann::json::object();
  for (int n = 0; n < 50; ++n) words[std::to_string(n)] = (n * 83 + 100) & 0xFFF;
  for (int n = 70; n < kTouchWordCount; ++n) words[std::to_string(n)] = n * 5;
  words[std::to_string(kReportModeAddress)] = kInitialReportMode;
  return words;
}

std::string Hex2(int n) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", n);
  return text;
}

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The bytes of a touch-information file holding these words, with their checksum.
std::vector<std::uint8_t> FileOf(const TouchWords& words) {
  std::vector<std::uint8_t> bytes;
  std::uint16_t sum = 0x6666;
  for (std::int32_t w : words) {
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(w) >> (8 * b)));
    sum = static_cast<std::uint16_t>(sum + w);
  }
  bytes.push_back(static_cast<std::uint8_t>(sum));
  bytes.push_back(static_cast<std::uint8_t>(sum >> 8));
  return bytes;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class ProgressTest : public FrameTest {
 protected:
  // One panel on this bus, active, with PanelWords().
  void StartWith(const std::string& bus, nlohmann::json words = PanelWords()) {
    id = plug(Entry(bus, {{"words", std::move(words)}}));
    target = bus == "usb" ? id : "COM1";
    StartWithDevices();
    ASSERT_EQ(ActiveDevice, 1);
    mark_events();
  }

  // A table's next case: the program closed and started afresh on a fresh machine.
  void StartAgainWith(const std::string& bus) {
    if (dlg) dlg->DestroyWindow(), dlg.reset(), app.reset();
    reinit(profile());
    ResetAppState();
    ui::headless::Reset();
    StartWith(bus);
  }

  CProgressDlg& progress() const { return dlg->progress; }
  int pos() const { return progress().Item<ui::ProgressBar>(IDC_PROGRESS).GetPos(); }

  // Starts a transfer and runs the main window until the dialog is gone.
  void Transfer(TransferTimer timer) {
    progress().StartTransfer(timer);
    ui::RunUntil([&] { return !progress().IsShown(); });
  }
  // One timer message, as the 30 ms timer delivers it.
  void Tick(TransferTimer timer) { progress().SendMessage(ui::WM_TIMER, timer); }

  TouchWords Words(const char* copy, const std::string& device = {}) const {
    const auto json = sim::hardware::record(device.empty() ? id : device)->at("controller").at(copy);
    TouchWords words{};
    for (int n = 0; n < kTouchWordCount; ++n) words[n] = json.at(n).get<int>();
    return words;
  }
  TouchWords Eeprom(const std::string& device = {}) const { return Words("eeprom", device); }
  void SetAnswers(bool answers) {
    ASSERT_TRUE(sim::hardware::update(id, [&](nlohmann::json& r) { r["controller"]["answers"] = answers; }));
  }

  std::vector<std::string> frames() const { return FramesSent(events(), target); }
  std::vector<std::string> FramesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& f : frames())
      if (f.rfind(prefix, 0) == 0) out.push_back(f);
    return out;
  }
  std::vector<std::wstring> Boxes() const {
    std::vector<std::wstring> texts;
    for (const auto& b : ui::headless::MessageBoxes()) texts.push_back(b.text);
    return texts;
  }
  std::filesystem::path File(const char* name) const { return machine_dir() / name; }

  // Two USB panels of one kind with PanelWords(), on a fresh machine; device
  // `active` (1 or 2) is the active one, `id` below, and `other` the second.
  void StartAgainWithTwo(int active) {
    if (dlg) dlg->DestroyWindow(), dlg.reset(), app.reset();
    reinit(profile());
    ResetAppState();
    ui::headless::Reset();
    const std::string first = plug(Entry("usb", {{"words", PanelWords()}}));
    const std::string second = plug(Entry("usb", {{"words", PanelWords()}}));
    StartWithDevices();
    ASSERT_EQ(ButtonTexts().size(), 2u);
    if (active == 2) ClickButton(2);
    ASSERT_EQ(ActiveDevice, active);
    id = target = active == 1 ? first : second;
    other = active == 1 ? second : first;
    ui::headless::Reset();
    mark_events();
  }

  // Earlier files the transfer must leave as they are: touch.bin for a
  // download, in.bin (the active panel's words changed) for a write.
  void PrepareFiles() {
    TouchWords earlier{};
    earlier.fill(5);
    earlier_file = FileOf(earlier);
    WriteFile(File("touch.bin"), earlier_file);
    DownloadPath = File("touch.bin").wstring();
    TouchWords changed = Eeprom();
    for (int n = 0; n < kTouchWordCount; ++n) changed[n] ^= 0x0100;
    WriteFile(File("in.bin"), FileOf(changed));
    WritePath = File("in.bin").wstring();
  }

  std::string id, target, other;
  std::vector<std::uint8_t> earlier_file;
};

const std::wstring kReadFailed = L"Reading the touch information failed: the controller did not give every word.";
const std::wstring kWriteFailed = L"Writing the touch information failed: the controller did not take every word.";

TEST_F(ProgressTest, DownloadStoresEveryEepromWordInTheFileInsideTheReportMode3Bracket) {
  for (const char* bus : {"usb", "rs232"}) {
    SCOPED_TRACE(bus);
    StartAgainWith(bus);
    const TouchWords eeprom = Eeprom();
    // An earlier download of that name, alone in its folder.
    const auto folder = File("downloads");
    std::filesystem::create_directories(folder);
    WriteFile(folder / "touch.bin", FileOf(TouchWords{}));
    DownloadPath = (folder / "touch.bin").wstring();

    progress().StartTransfer(kDownloadToFile);
    EXPECT_TRUE(progress().IsShown());
    EXPECT_EQ(progress().GetDlgItem(IDC_LOAD_STATIC)->GetWindowText(), L"Loading now...");
    ui::RunUntil([&] { return !progress().IsShown(); });

    EXPECT_EQ(FileBytes(folder / "touch.bin"), FileOf(eeprom));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "the file replaced, nothing beside it";
    std::vector<std::string> reads;
    for (int n = 0; n < kTouchWordCount; ++n) reads.push_back("GP" + Hex2(n));
    EXPECT_EQ(FramesStartingWith("GP"), reads);
    EXPECT_EQ(FramesStartingWith("SR33"), (std::vector<std::string>{"SR330003", "SR330001"}))
        << "report mode 3 for the transfer, then the mode the panel had";
    EXPECT_EQ(Words("ram")[kReportModeAddress], kInitialReportMode);
    EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"Reading the touch information is complete."});
  }
}

TEST_F(ProgressTest, APanelWithAllWordsZeroGives400ZeroBytesAndTheSeed) {
  StartWith("usb");
  // Zeroed after the start, which stores the sound settings in the panel.
  ASSERT_TRUE(sim::hardware::update(id, [](nlohmann::json& r) { r["controller"]["eeprom"] = std::vector<int>(100, 0); }));
  DownloadPath = File("zero.bin").wstring();
  Transfer(kDownloadToFile);
  std::vector<std::uint8_t> expected(400, 0);
  expected.push_back(0x66);
  expected.push_back(0x66);
  EXPECT_EQ(FileBytes(File("zero.bin")), expected);
}

TEST_F(ProgressTest, TheBarFollowsTheCounterAndIsFullFromWord73) {
  StartWith("usb");
  DownloadPath = File("bar.bin").wstring();
  progress().StartTransfer(kDownloadToFile);
  auto& bar = progress().Item<ui::ProgressBar>(IDC_PROGRESS);
  EXPECT_EQ(bar.GetRangeMin(), 0);
  EXPECT_EQ(bar.GetRangeMax(), 73);
  for (int n = 0; n < kTouchWordCount; ++n) {
    Tick(kDownloadToFile);
    ASSERT_EQ(pos(), std::min(n, 73)) << "tick " << n;
    ASSERT_EQ(progress().IsShown(), n < kTouchWordCount - 1) << "tick " << n;
  }
  EXPECT_EQ(FramesStartingWith("GP").size(), 100u);
}

TEST_F(ProgressTest, WritingAFilePutsItsWordsIntoTheEepromAndMakesThemPermanent) {
  for (const char* bus : {"usb", "rs232"}) {
    SCOPED_TRACE(bus);
    StartAgainWith(bus);
    ClickRow(3);
    ASSERT_EQ(ShownPage(), &dlg->advance);
    ClickRow(0);
    TouchWords words = Eeprom();
    for (int n = 0; n < 50; ++n) words[n] = 0x0FFF - n * 17;
    for (int n = 70; n < kTouchWordCount; ++n) words[n] = n * 9;
    words[kSensitivityWord] = 600;
    words[kSensorTypeWord] = 0x55;
    WriteFile(File("in.bin"), FileOf(words));
    WritePath = File("in.bin").wstring();

    progress().StartTransfer(kWriteFileToController);
    EXPECT_EQ(progress().GetDlgItem(IDC_LOAD_STATIC)->GetWindowText(), L"Writing now...");
    ui::RunUntil([&] { return !progress().IsShown(); });

    EXPECT_EQ(Eeprom(), words);
    EXPECT_EQ(CachedSensitivity, 600);
    EXPECT_EQ(CachedSensorType, 0x55);
    EXPECT_EQ(FramesStartingWith("SP").size(), 100u);
    EXPECT_EQ(FramesStartingWith("PP").size(), 1u) << "the words were made permanent";
    EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"Writing the touch information is complete."});
    EXPECT_TRUE(dlg->advance.IsShown()) << "the advanced page is shown again";
  }
}

TEST_F(ProgressTest, AFileThatCannotBeTrustedIsRefusedBeforeThePanelIsTouched) {
  TouchWords words{};
  words.fill(7);
  auto bad_checksum = FileOf(words);
  bad_checksum.back() ^= 0x01;
  auto short_file = FileOf(words);
  short_file.resize(400);
  auto trailing_junk = FileOf(words);
  trailing_junk.resize(trailing_junk.size() + 100 * 1024, 0x5A);
  TouchWords failed_read{};
  failed_read.fill(-1);
  TouchWords wide = words;
  wide[3] = 0x10007;
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool exists;
    std::wstring box;
  } cases[] = {
      {"bad checksum", bad_checksum, true, L"Invalid file content."},
      {"short file", short_file, true, L"Invalid file content: a touch information file has exactly 402 bytes."},
      {"valid words, then junk", trailing_junk, true,
       L"Invalid file content: a touch information file has exactly 402 bytes."},
      {"words of a failed read", FileOf(failed_read), true,
       L"Invalid file content: a word of the file lies outside 0 to 65535."},
      {"a word above 0xFFFF", FileOf(wide), true, L"Invalid file content: a word of the file lies outside 0 to 65535."},
      {"missing file", {}, false, L"No such file or directory\r\n"},
  };
  StartWith("usb");
  const TouchWords before = Eeprom();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui::headless::Reset();
    mark_events();
    const auto path = File(c.name);
    if (c.exists) WriteFile(path, c.bytes);
    WritePath = path.wstring();
    Transfer(kWriteFileToController);
    RunFor(5000);
    EXPECT_EQ(Boxes(), std::vector<std::wstring>{c.box});
    EXPECT_TRUE(frames().empty()) << "not even the report mode changed";
    EXPECT_EQ(Eeprom(), before);
  }
}

// A panel that stops answering or leaves the bus part-way: every transfer says
// it failed and leaves nothing that passes for complete. An earlier file keeps
// its bytes, the table its words, and the panel's permanent words stay as they were.
TEST_F(ProgressTest, ATransferThatMissesAWordIsReportedAsFailedAndLeavesNothingThatLooksComplete) {
  const struct {
    TransferTimer timer;
    bool unplug;
  } cases[] = {{kDownloadToFile, false}, {kDownloadToFile, true}, {kReadAllWords, false}, {kReadAllWords, true},
               {kWriteFileToController, false}, {kWriteAllWords, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "timer " << c.timer << (c.unplug ? ", unplugged" : ", stops answering"));
    StartAgainWith("rs232");
    TouchWords earlier{};
    earlier.fill(5);
    const auto earlier_file = FileOf(earlier);
    WriteFile(File("touch.bin"), earlier_file);
    DownloadPath = File("touch.bin").wstring();
    TouchWords changed = Eeprom();
    for (int n = 0; n < 50; ++n) changed[n] ^= 0x0100;
    WriteFile(File("in.bin"), FileOf(changed));
    WritePath = File("in.bin").wstring();
    CurrentWords = c.timer == kWriteAllWords ? changed : earlier;
    ListMode = kNothingRead;
    // As the factory page's Read all and Write all leave them until the transfer ends.
    for (int button : {IDC_READ_ALL, IDC_WRITE_ALL, IDC_CHANGE_VALUE}) dlg->eng.GetDlgItem(button)->EnableWindow(false);

    progress().StartTransfer(c.timer);
    for (int n = 0; n < 40; ++n) Tick(c.timer);
    if (c.unplug) {
      ASSERT_TRUE(sim::hardware::unplug(id));
      ui::PumpMessages();  // the machine's change notice
    } else {
      SetAnswers(false);
    }
    for (int n = 40; n < kTouchWordCount; ++n) Tick(c.timer);

    EXPECT_FALSE(progress().IsShown());
    const bool reading = c.timer == kDownloadToFile || c.timer == kReadAllWords;
    EXPECT_EQ(Boxes(), std::vector<std::wstring>{reading ? kReadFailed : kWriteFailed});
    EXPECT_EQ(FileBytes(File("touch.bin")), earlier_file);
    if (c.timer == kReadAllWords) {
      EXPECT_EQ(CurrentWords, earlier);
      EXPECT_EQ(ListMode, kNothingRead);
    }
    if (c.timer == kReadAllWords || c.timer == kWriteAllWords) {
      EXPECT_TRUE(dlg->eng.GetDlgItem(IDC_READ_ALL)->IsWindowEnabled()) << "the factory page has its buttons back";
    }
    if (!reading) {
      EXPECT_TRUE(FramesStartingWith("PP").empty()) << "a partly written set is not made permanent";
    }
  }
}

// Two panels of one kind, the transfer on the first; part-way it leaves the
// bus, and the library lists it still (no change notice yet) or lists the
// other panel in its place. The transfer stops, says so, and the panel that
// stays gets no frame: no word of it in the file, no word of the file in it.
TEST_F(ProgressTest, ATransferWhosePanelLeavesStopsAndNeverReachesThePanelThatStays) {
  const struct {
    TransferTimer timer;
    bool notice;
  } cases[] = {{kDownloadToFile, true}, {kDownloadToFile, false}, {kWriteFileToController, true},
               {kWriteFileToController, false}, {kWriteAllWords, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "timer " << c.timer << (c.notice ? ", list rebuilt" : ", still listed"));
    StartAgainWithTwo(1);
    PrepareFiles();
    CurrentWords = Eeprom();
    const TouchWords others_words = Eeprom(other);

    progress().StartTransfer(c.timer);
    for (int n = 0; n < 40; ++n) Tick(c.timer);
    ASSERT_TRUE(sim::hardware::unplug(id));
    if (c.notice) ui::PumpMessages();  // the machine's change notice: the panel list rebuilt
    for (int n = 40; n < kTouchWordCount; ++n) Tick(c.timer);

    EXPECT_FALSE(progress().IsShown());
    EXPECT_EQ(Boxes(), std::vector<std::wstring>{c.timer == kDownloadToFile ? kReadFailed : kWriteFailed});
    EXPECT_EQ(FramesSent(events(), other), std::vector<std::string>{});
    EXPECT_EQ(Eeprom(other), others_words);
    EXPECT_EQ(FileBytes(File("touch.bin")), earlier_file);
  }
}

// The transfer runs on the second panel when the list changes under it: a
// third panel arrives and the buttons are rebuilt, which makes the first
// panel active, or the user presses another device button. The transfer
// stops, says so, reaches neither other panel, and its own panel gets its
// report mode back.
TEST_F(ProgressTest, ATransferStopsWhenTheDeviceListOrTheSelectionChanges) {
  enum Change { PanelArrives, ButtonPressed };
  const struct {
    TransferTimer timer;
    Change change;
  } cases[] = {{kDownloadToFile, PanelArrives}, {kWriteFileToController, PanelArrives},
               {kDownloadToFile, ButtonPressed}, {kWriteFileToController, ButtonPressed}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "timer " << c.timer << (c.change == PanelArrives ? ", panel arrives" : ", button"));
    StartAgainWithTwo(2);
    PrepareFiles();
    const TouchWords first_words = Eeprom(other);

    progress().StartTransfer(c.timer);
    for (int n = 0; n < 40; ++n) Tick(c.timer);
    std::string third;
    if (c.change == PanelArrives) {
      third = plug(Entry("usb", {{"words", PanelWords()}}));
      ui::PumpMessages();  // the change notice
      PassesUntilPublished();
      RunFor(1200);  // the timer turns the new list into buttons
      EXPECT_EQ(ButtonTexts().size(), 3u);
    } else {
      ClickButton(1);
    }
    ui::RunUntil([&] { return !progress().IsShown(); });

    EXPECT_EQ(ActiveDevice, 1);
    EXPECT_EQ(Boxes(), std::vector<std::wstring>{c.timer == kDownloadToFile ? kReadFailed : kWriteFailed});
    EXPECT_EQ(TransferFramesSent(events(), other), std::vector<std::string>{});
    if (!third.empty()) {
      EXPECT_EQ(TransferFramesSent(events(), third), std::vector<std::string>{});
    }
    EXPECT_EQ(Eeprom(other), first_words);
    EXPECT_EQ(FileBytes(File("touch.bin")), earlier_file);
    EXPECT_EQ(Words("ram")[kReportModeAddress], kInitialReportMode) << "the transfer's panel is not left disabled";
  }
}

TEST_F(ProgressTest, AReportModeThatCouldNotBeReadIsNotWrittenBack) {
  StartWith("usb");
  DownloadPath = File("mode.bin").wstring();
  SetAnswers(false);
  progress().StartTransfer(kDownloadToFile);
  Tick(kDownloadToFile);
  SetAnswers(true);
  for (int n = 1; n < kTouchWordCount; ++n) Tick(kDownloadToFile);
  EXPECT_EQ(Words("ram")[kReportModeAddress], kInitialReportMode);
  for (const auto& f : FramesStartingWith("SR33")) EXPECT_NE(f, "SR33FFFF");
}

TEST_F(ProgressTest, ADownloadFileThatCannotBeCreatedIsReportedInsteadOfTheCompletion) {
  StartWith("usb");
  DownloadPath = (File("no-such-folder") / "touch.bin").wstring();
  Transfer(kDownloadToFile);
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"No such file or directory"});
  EXPECT_FALSE(std::filesystem::exists(DownloadPath));
}

TEST_F(ProgressTest, ReadAllFillsTheCurrentWordsAndKeepsAComparingList) {
  StartWith("usb");
  const TouchWords eeprom = Eeprom();
  for (const auto mode : {kNothingRead, kComparing}) {
    SCOPED_TRACE(mode);
    CurrentWords.fill(0);
    ListMode = mode;
    Transfer(kReadAllWords);
    EXPECT_EQ(CurrentWords, eeprom);
    // The factory page may take a read list on to comparing when it hears of the read.
    EXPECT_NE(ListMode, kNothingRead);
    if (mode == kComparing) {
      EXPECT_EQ(ListMode, kComparing);
    }
  }
  EXPECT_EQ(Boxes(), std::vector<std::wstring>(2, L"Reading the touch information is complete."));
}

TEST_F(ProgressTest, WriteAllStoresTheCurrentWordsAndRefreshesTheCachedValues) {
  StartWith("rs232");
  CurrentWords = Eeprom();
  for (int n = 0; n < 50; ++n) CurrentWords[n] = n * 3;
  CurrentWords[kSensitivityWord] = 400;
  CurrentWords[kSensorTypeWord] = 0x53;
  Transfer(kWriteAllWords);
  EXPECT_EQ(Eeprom(), CurrentWords);
  EXPECT_EQ(CachedSensitivity, 400);
  EXPECT_EQ(CachedSensorType, 0x53);
  EXPECT_EQ(FramesStartingWith("PP").size(), 1u);
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"Writing the touch information is complete."});
}

TEST_F(ProgressTest, TheColoredListMarksChangedWordsInRedOnlyWhileComparing) {
  StartProgram();
  ui::Dialog page(IDD_ENG_DLG);
  ASSERT_TRUE(page.Create(dlg.get())) << page.LastError();
  CColoredList list;
  ASSERT_TRUE(page.SubclassDlgItem(IDC_EEPROM_LIST, list));
  for (int c = 0; c < 4; ++c) list.InsertColumn(c, L"", 50);
  for (int r = 0; r < kTouchWordCount; ++r) list.InsertItem(r, std::to_wstring(r));
  PreviousWords.fill(10);
  CurrentWords.fill(10);
  CurrentWords[7] = 11;

  ListMode = kComparing;
  list.ComputeCellColors();
  EXPECT_EQ(list.CellColors(7, 1).text, kChangedWordColor);
  EXPECT_EQ(list.CellColors(7, 1).background, ui::Rgb(255, 255, 255));
  for (auto [row, column] : {std::pair{7, 0}, {7, 2}, {7, 3}, {8, 1}})
    EXPECT_EQ(list.CellColors(row, column).text, ui::Rgb(0, 0, 0)) << row << "," << column;

  ListMode = kWordsRead;
  list.ComputeCellColors();
  EXPECT_EQ(list.CellColors(7, 1).text, std::nullopt);
  EXPECT_EQ(list.CellColors(7, 1).background, std::nullopt);
}

TEST(TouchInfoPath, SavingAddsBinUnlessThePathHasItAndLongPathsAreRefused) {
  const struct {
    std::wstring chosen;
    bool append_bin;
    std::optional<std::wstring> kept;
  } cases[] = {
      {L"/tmp/touch", true, L"/tmp/touch.bin"},
      {L"/tmp/data.bin", true, L"/tmp/data.bin"},
      {L"/tmp/a.bin.old", true, L"/tmp/a.bin.old"},
      {L"/tmp/touch", false, L"/tmp/touch"},
      {std::wstring(255, L'x'), false, std::wstring(255, L'x')},
      {std::wstring(256, L'x'), false, std::nullopt},
      {std::wstring(252, L'x'), true, std::nullopt},
      {L"", false, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(FitTouchPath(c.chosen, c.append_bin), c.kept) << c.chosen.size();
}

}  // namespace
