// The factory page on a simulated machine with a resistive panel: the password
// that unlocks it, the EEPROM words it reads, changes and writes, the word
// file, sensitivity and sensor pattern, and the calibration drawing.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "AppState.h"
#include "FactoryPassword.h"
#include "frame_fixture.h"
#include "platform/registry.h"
#include "resistive_panel.h"
#include "resource.h"
#include "Libraries.h"
#include "TouchWords.h"
#include "sim/hardware.h"
#include "ui/headless.h"

namespace {

// Key where the factory password value is looked up.
constexpr const char* kSettingsKey = "SOFTWARE\\Velmora";

// A word file as the format lays it out: each word as 4 little-endian bytes,
// then 0x6666 plus the words' low 16 bits, plus `checksum_error`.
std::vector<std::uint8_t> WordFile(const std::vector<int>& words, int checksum_error = 0) {
  std::vector<std::uint8_t> bytes;
  // The sum starts at 0x6666 plus the deliberate error. For words {1, 2}, the bytes are 01 00 00
  // 00 02 00 00 00, then 69 66, because 0x6666 + 1 + 2 = 0x6669.
  unsigned sum = 0x6666 + checksum_error;
  for (int w : words) {
    // The shift is done on the unsigned value, so -1 gives four FF bytes and adds 0xFFFF to the
    // sum.
    for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<std::uint8_t>(static_cast<unsigned>(w) >> (8 * b)));
    sum += static_cast<unsigned>(w) & 0xFFFF;
  }
  // Only the low 16 bits of the sum are stored, low byte first; 100 words therefore make a
  // 402-byte file.
  bytes.push_back(static_cast<std::uint8_t>(sum));
  bytes.push_back(static_cast<std::uint8_t>(sum >> 8));
  return bytes;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  // The file is truncated first, so an earlier test file of the same name is replaced entirely.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}


// Fixture for the factory page. panel is the simulated USB panel's id.
class FactoryTest : public FrameTest {
 protected:
  // One resistive USB panel, active, with the factory row listed; `words`
  // start in its EEPROM.
  void StartPanel(const nlohmann::json& words = nlohmann::json::object()) {
    panel = plug(resistive_panel::Entry("usb", {{"words", words}}));
    StartWithDevices();
    ASSERT_EQ(ActiveDevice, 1);
    ASSERT_EQ(PCTFlag, 0);
    // F5 on the function list adds the Factory row at the end of the list.
    ui::PressKey(dlg->Item<ui::ListView>(IDC_FUNCTION_LIST), ui::VK_F5);
    ASSERT_EQ(RowTexts().back(), L"Factory");
  }
  void ClickFactoryRow() { ClickRow(static_cast<int>(RowTexts().size()) - 1); }
  // Types into the password field, then confirms with Enter and lets the dialog handle it.
  void TypePassword(const std::wstring& text) {
    auto& edit = dlg->passwd.Item<ui::Edit>(IDC_PASSWD_EDIT);
    ASSERT_TRUE(edit.UserType(text));
    ui::PressKey(edit, ui::VK_RETURN);
    ui::PumpMessages();
  }

  // The page, unlocked and shown for a panel whose EEPROM starts with `words`.
  void OpenPage(const nlohmann::json& words = nlohmann::json::object()) {
    StartPanel(words);
    ClickFactoryRow();
    // The built-in password unlocks the page when the registry sets none.
    TypePassword(L"mw63019472");
    ASSERT_EQ(ShownPage(), &page());
  }

  EngDlg& page() const { return dlg->eng; }
  ui::ListView& list() const { return page().Item<ui::ListView>(IDC_EEPROM_LIST); }
  ui::ComboBox& combo(int id) const { return page().Item<ui::ComboBox>(id); }
  std::wstring cell(int row, int column) const { return list().GetItemText(row, column); }
  bool enabled(int id) const { return page().GetDlgItem(id)->IsWindowEnabled(); }
  bool WordButtonsEnabled() const {
    return enabled(IDC_READ_ALL) && enabled(IDC_WRITE_ALL) && enabled(IDC_CHANGE_VALUE);
  }
  // This is needed separately from WordButtonsEnabled, because "not all enabled" does not mean
  // "all disabled".
  bool WordButtonsDisabled() const {
    return !enabled(IDC_READ_ALL) && !enabled(IDC_WRITE_ALL) && !enabled(IDC_CHANGE_VALUE);
  }

  void Click(int id) { ClickControl(page(), id); }
  void Repaint() { RepaintPage(page()); }
  // A transfer started by the button, run to its end.
  void Transfer(int id) {
    Click(id);
    ui::RunUntil([&] { return !dlg->progress.IsShown(); });
    ui::PumpMessages();
  }
  void SelectRow(int row) {
    // Both the selected state and the selection mark are set.
    list().SetItemState(row, ui::ListView::kSelected, ui::ListView::kSelected);
    list().SetSelectionMark(row);
  }
  // Change value on `row`, then `value` typed into the value dialog and confirmed.
  void ChangeValue(int row, const std::wstring& value) {
    SelectRow(row);
    Click(IDC_CHANGE_VALUE);
    ASSERT_TRUE(dlg->edit_value.IsShown());
    ASSERT_TRUE(dlg->edit_value.Item<ui::Edit>(IDC_VALUE_EDIT).UserType(value));
    ASSERT_TRUE(dlg->edit_value.Item<ui::Button>(IDOK).UserClick());
    ui::PumpMessages();
  }
  std::vector<std::wstring> Boxes() const {
    std::vector<std::wstring> texts;
    for (const auto& b : ui::headless::MessageBoxes()) texts.push_back(b.text);
    return texts;
  }

  std::vector<int> Eeprom() const {
    return sim::hardware::record(panel)->at("controller").at("eeprom").get<std::vector<int>>();
  }
  void SetEeprom(int address, int value) {
    // The EEPROM and RAM words are changed together behind the page's back, as if the controller
    // itself had changed them.
    ASSERT_TRUE(sim::hardware::update(panel, [&](nlohmann::json& r) {
      r["controller"]["eeprom"][address] = value;
      r["controller"]["ram"][address] = value;
    }));
  }
  // Frames the panel received since the last mark.
  std::vector<std::string> Frames() const { return resistive_panel::FramesSent(events(), panel); }

  // Test files are kept in the simulated machine's directory.
  std::filesystem::path File(const std::string& name) const { return machine_dir() / name; }
  void AnswerFile(const std::filesystem::path& path) { ui::headless::AnswerFileDialog(path.wstring()); }

  std::string panel;
};

TEST_F(FactoryTest, TheFactoryRowAsksForThePasswordUntilItIsGiven) {
  StartPanel();
  ClickFactoryRow();
  ASSERT_TRUE(dlg->passwd.IsShown());
  EXPECT_TRUE(dlg->passwd.GetDlgItem(IDC_PASSWD_EDIT)->HasFocus()) << "typing goes to the field at once";
  EXPECT_FALSE(dlg->eng.IsShown());
  EXPECT_EQ(dlg->passwd.GetDlgItem(IDC_NOTICE_STATIC)->GetWindowText(),
            L"Notice: Prepare a mouse to do this page settings.");

  // The upper-case variant counts as wrong.
  TypePassword(L"MW63019472");
  EXPECT_FALSE(dlg->passwd.IsShown()) << "a wrong password only hides the dialog";
  EXPECT_FALSE(dlg->eng.IsShown());
  EXPECT_EQ(FactoryUnlocked, 0);

  ClickFactoryRow();
  ASSERT_TRUE(dlg->passwd.IsShown());
  // Reopening the dialog clears the earlier attempt and puts the focus back in the field.
  EXPECT_EQ(dlg->passwd.GetDlgItem(IDC_PASSWD_EDIT)->GetWindowText(), L"") << "a fresh attempt";
  EXPECT_TRUE(dlg->passwd.GetDlgItem(IDC_PASSWD_EDIT)->HasFocus());
  TypePassword(L"mw63019472");
  EXPECT_FALSE(dlg->passwd.IsShown());
  EXPECT_EQ(FactoryUnlocked, 1);
  EXPECT_EQ(ShownPage(), &dlg->eng);

  // After leaving for row 0 and coming back, the unlocked page opens without asking again.
  ClickRow(0);
  ClickFactoryRow();
  EXPECT_FALSE(dlg->passwd.IsShown()) << "once given, the row shows the page directly";
  EXPECT_EQ(ShownPage(), &dlg->eng);
}

// The password dialog belongs to the factory row: once the main window leaves
// that row (another row clicked, or the device buttons rebuilt), the
// dialog goes too, so a password typed later cannot put the factory page on
// top of another page.
TEST_F(FactoryTest, ThePasswordDialogGoesWhenTheWindowLeavesTheFactoryRow) {
  StartPanel();
  // Two ways of leaving the row: clicking the first row, or the device buttons being rebuilt after
  // a publish.
  const std::function<void()> leave[] = {
      [&] { ClickRow(0); },
      [&] {
        ForceListUpdate = 1;  // a publish, as a search makes
        PassesUntilPublished();
        RunFor(1000);
      },
  };
  for (const auto& step : leave) {
    ClickFactoryRow();
    ASSERT_TRUE(dlg->passwd.IsShown());
    step();
    EXPECT_FALSE(dlg->passwd.IsShown());
    EXPECT_NE(ShownPage(), &dlg->eng);
  }
}

TEST_F(FactoryTest, APasswordSetInTheRegistryReplacesTheBuiltInOne) {
  ASSERT_EQ(platform::registry::create_key(kSettingsKey), platform::registry::Status::Ok);
  ASSERT_EQ(platform::registry::set_string(kSettingsKey, kFactoryPasswordValue, "ab12345678"),
            platform::registry::Status::Ok);
  StartPanel();
  ClickFactoryRow();
  TypePassword(L"mw63019472");
  EXPECT_EQ(FactoryUnlocked, 0) << "the default no longer opens the page";
  ClickFactoryRow();
  TypePassword(L"ab12345678");
  EXPECT_EQ(FactoryUnlocked, 1);
  EXPECT_EQ(ShownPage(), &dlg->eng);
}

// In these cases only two lower-case letters followed by eight digits take effect; every other
// stored value falls back to the built-in password.
TEST_F(FactoryTest, OnlyAWellFormedSettingCounts) {
  const struct {
    const char* stored;
    const char* in_force;
  } cases[] = {
      {"ab12345678", "ab12345678"}, {"AB12345678", "mw63019472"}, {"ab1234567", "mw63019472"},
      {"abc2345678", "mw63019472"}, {"ab123456789", "mw63019472"}, {"", "mw63019472"},
  };
  ASSERT_EQ(platform::registry::create_key(kSettingsKey), platform::registry::Status::Ok);
  for (const auto& c : cases) {
    platform::registry::set_string(kSettingsKey, kFactoryPasswordValue, c.stored);
    EXPECT_EQ(FactoryPassword(), c.in_force) << c.stored;
  }
  // With the value removed, the built-in password is in force, and a match needs its exact length:
  // one character more or less fails.
  platform::registry::delete_value(kSettingsKey, kFactoryPasswordValue);
  EXPECT_EQ(FactoryPassword(), "mw63019472");
  EXPECT_TRUE(MatchesFactoryPassword(L"mw63019472"));
  EXPECT_FALSE(MatchesFactoryPassword(L"mw6301947"));
  EXPECT_FALSE(MatchesFactoryPassword(L"mw630194720"));
  EXPECT_FALSE(MatchesFactoryPassword(L""));
}

TEST_F(FactoryTest, TheListNamesEveryWordAndShowsNoneBeforeAReadOrLoad) {
  OpenPage();
  ASSERT_EQ(list().GetColumnCount(), 4);
  const std::wstring headers[] = {L"Address", L"Current", L"Previous", L"Comment"};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(list().GetColumnText(c), headers[c]);
  EXPECT_EQ(list().GetColumnWidth(0), 70);
  EXPECT_EQ(list().GetColumnWidth(3), list().GetClientRect().Width() - 190);
  ASSERT_EQ(list().GetItemCount(), 100);
  const struct {
    int row;
    const wchar_t* comment;
  } rows[] = {{0, L"Linearization parameter X0"}, {1, L"Linearization parameter Y0"},
              {48, L"Linearization parameter X24"}, {49, L"Linearization parameter Y24"},
              {50, L"RESERVED"}, {51, L"REPORT MODE(0,1,3)"}, {61, L"SENSOR TYPE"}, {62, L"SENSE LEVEL 1"},
              {73, L"EDGE COMPENSATE YN"}, {74, L"RESERVE"}, {86, L"SOUND ON"}, {95, L"CUSTOM BOTTOM"},
              {99, L"RESERVE"}};
  for (const auto& r : rows) {
    EXPECT_EQ(cell(r.row, 0), std::to_wstring(r.row));
    // Before any read or load, both word columns show xxxx.
    EXPECT_EQ(cell(r.row, 1), L"xxxx");
    EXPECT_EQ(cell(r.row, 2), L"xxxx");
    EXPECT_EQ(cell(r.row, 3), r.comment);
  }
  // Drawing needs words, so it refuses with a box and opens no drawing dialog.
  Click(IDC_DRAW_CALIB_DATA);
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"Please read in data."});
  EXPECT_FALSE(dlg->draw.IsShown());

  mark_events();
  Click(IDC_WRITE_ALL);
  // Two boxes: the first from the refused drawing, the second from this Write all.
  EXPECT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes().back(), L"Please read in data.") << "words never read must not overwrite the controller's";
  EXPECT_FALSE(dlg->progress.IsShown());
  EXPECT_TRUE(WordButtonsEnabled());
  EXPECT_TRUE(Frames().empty());
}

TEST_F(FactoryTest, ReadAllShowsTheWordsAndASecondReadMarksWhatChanged) {
  // Only words 0, 5 and 99 are given; the others keep the simulator's defaults, which gives 200
  // for word 62.
  OpenPage({{"0", 1234}, {"5", 40}, {"99", 7}});
  Click(IDC_READ_ALL);
  EXPECT_TRUE(dlg->progress.IsShown());
  // While the read runs, all three word buttons are disabled.
  EXPECT_TRUE(WordButtonsDisabled()) << "no second transfer or change while one runs";
  ui::RunUntil([&] { return !dlg->progress.IsShown(); });
  ui::PumpMessages();
  EXPECT_TRUE(WordButtonsEnabled());
  EXPECT_EQ(cell(0, 1), L"1234");
  EXPECT_EQ(cell(5, 1), L"40");
  EXPECT_EQ(cell(62, 1), L"200");
  EXPECT_EQ(cell(99, 1), L"7");
  EXPECT_EQ(cell(5, 2), L"xxxx") << "nothing earlier to compare with";
  list().ComputeCellColors();
  EXPECT_EQ(list().CellColors(0, 1).text, ui::Rgb(0, 0, 0)) << "after one read nothing counts as changed";

  // Two words change on the controller, so the second read shows new Current values with the first
  // read's values under Previous.
  SetEeprom(5, 41);
  SetEeprom(99, 8);
  Transfer(IDC_READ_ALL);
  EXPECT_EQ(cell(5, 1), L"41");
  EXPECT_EQ(cell(5, 2), L"40");
  EXPECT_EQ(cell(0, 2), L"1234");
  list().ComputeCellColors();
  // Changed words are drawn red in the Current column; unchanged words and the Previous column
  // stay black.
  EXPECT_EQ(list().CellColors(5, 1).text, ui::Rgb(255, 0, 0));
  EXPECT_EQ(list().CellColors(99, 1).text, ui::Rgb(255, 0, 0));
  EXPECT_EQ(list().CellColors(0, 1).text, ui::Rgb(0, 0, 0));
  EXPECT_EQ(list().CellColors(5, 2).text, ui::Rgb(0, 0, 0));

  // A language change rebuilds the four columns without adding to them, and the rows keep their
  // words.
  page().UpdateGUILanguage();
  EXPECT_EQ(list().GetColumnCount(), 4) << "a language change rebuilds the columns, it does not add to them";
  EXPECT_EQ(cell(5, 1), L"41") << "and the rows keep showing the words";
  EXPECT_EQ(cell(5, 2), L"40");
}

TEST_F(FactoryTest, ChangeValueWritesTheWordTheDialogShowsAndReadsItBack) {
  OpenPage();
  Transfer(IDC_READ_ALL);
  // Clears the read's completion box so only the boxes that follow are checked.
  ui::headless::Reset();

  Click(IDC_CHANGE_VALUE);
  EXPECT_EQ(Boxes(), std::vector<std::wstring>{L"Please select a item to change."});
  EXPECT_FALSE(dlg->edit_value.IsShown());
  EXPECT_TRUE(WordButtonsEnabled());

  SelectRow(7);
  Click(IDC_CHANGE_VALUE);
  ASSERT_TRUE(dlg->edit_value.IsShown());
  // The dialog names the address with two digits and starts from the word's current value.
  EXPECT_EQ(dlg->edit_value.GetDlgItem(IDC_VALUE_STATIC)->GetWindowText(), L"Address#07");
  EXPECT_EQ(dlg->edit_value.GetDlgItem(IDC_VALUE_EDIT)->GetWindowText(), L"0");
  EXPECT_TRUE(WordButtonsDisabled());
  // The write still goes to word 7, the row chosen when the dialog opened, and word 8 stays 0.
  SelectRow(8);  // the dialog is modeless: the selection may move meanwhile
  // The leading blank and the trailing letters are ignored, so the value written is 3071.
  ASSERT_TRUE(dlg->edit_value.Item<ui::Edit>(IDC_VALUE_EDIT).UserType(L" 3071xyz"));
  ASSERT_TRUE(dlg->edit_value.Item<ui::Button>(IDOK).UserClick());
  ui::PumpMessages();
  EXPECT_FALSE(dlg->edit_value.IsShown());
  EXPECT_TRUE(WordButtonsEnabled());
  EXPECT_EQ(Eeprom()[7], 3071);
  EXPECT_EQ(Eeprom()[8], 0);
  EXPECT_EQ(cell(7, 1), L"3071");
  list().ComputeCellColors();
  EXPECT_EQ(list().CellColors(7, 1).text, ui::Rgb(255, 0, 0));

  // Changing word 62 also updates CachedSensitivity, and word 61 typed as decimal 84 is stored as
  // 0x54 in CachedSensorType.
  ChangeValue(62, L"450");
  EXPECT_EQ(Eeprom()[62], 450);
  EXPECT_EQ(cell(62, 1), L"450");
  EXPECT_EQ(CachedSensitivity, 450);
  ChangeValue(61, L"84");
  EXPECT_EQ(Eeprom()[61], 0x54);
  EXPECT_EQ(CachedSensorType, 0x54);
}

TEST_F(FactoryTest, ACancelledValueDialogWritesNothingAndGivesTheButtonsBack) {
  OpenPage();
  SelectRow(3);
  Click(IDC_CHANGE_VALUE);
  ASSERT_TRUE(WordButtonsDisabled());
  mark_events();
  ASSERT_TRUE(dlg->edit_value.Item<ui::Edit>(IDC_VALUE_EDIT).UserType(L"99"));
  // Cancel returns the buttons, sends no frame and leaves word 3 at 0.
  ASSERT_TRUE(dlg->edit_value.Item<ui::Button>(IDCANCEL).UserClick());
  ui::PumpMessages();
  EXPECT_FALSE(dlg->edit_value.IsShown());
  EXPECT_TRUE(WordButtonsEnabled());
  EXPECT_TRUE(Frames().empty());
  EXPECT_EQ(Eeprom()[3], 0);
}

TEST_F(FactoryTest, AValueForAVanishedControllerIsNotSent) {
  OpenPage();
  SelectRow(3);
  Click(IDC_CHANGE_VALUE);
  // The panel vanishes and devices are re-enumerated while the value dialog is still open.
  ASSERT_TRUE(sim::hardware::unplug(panel));
  res::ReenumDevice();
  mark_events();
  ASSERT_TRUE(dlg->edit_value.Item<ui::Edit>(IDC_VALUE_EDIT).UserType(L"99"));
  ASSERT_TRUE(dlg->edit_value.Item<ui::Button>(IDOK).UserClick());
  ui::PumpMessages();
  EXPECT_TRUE(Frames().empty());
  EXPECT_TRUE(WordButtonsEnabled());
  // Nothing was read back, so row 3 still shows xxxx.
  EXPECT_EQ(cell(3, 1), L"xxxx");
}

TEST_F(FactoryTest, SaveWritesTheWordsAndTheirChecksumByteForByte) {
  // Word 1 is 0xFFFF, the top of the 16-bit range; the expected bytes come from WordFile over the
  // controller's own words.
  OpenPage({{"0", 4095}, {"1", 0xFFFF}, {"50", 0x1234}});
  Transfer(IDC_READ_ALL);
  AnswerFile(File("report"));
  Click(IDC_SAVE_FILE);
  ASSERT_EQ(ui::headless::FileDialogs().size(), 1u);
  EXPECT_FALSE(ui::headless::FileDialogs()[0].open);
  EXPECT_EQ(ui::headless::FileDialogs()[0].filter, L"bin File (*.bin)|*.bin||");
  // The name without an extension is stored with .bin added, and no file without the extension is
  // made.
  EXPECT_FALSE(std::filesystem::exists(File("report")));
  EXPECT_EQ(ReadFile(File("report.bin")), WordFile(Eeprom()));
  EXPECT_TRUE(enabled(IDC_SAVE_FILE));
  EXPECT_TRUE(Boxes().size() == 1) << "only the transfer's completion box";

  // A name that contains .bin anywhere is kept unchanged and still gets the full 402 bytes.
  AnswerFile(File("name.bin.old"));
  Click(IDC_SAVE_FILE);
  EXPECT_EQ(ReadFile(File("name.bin.old")).size(), 402u) << "a name containing .bin is kept as it is";
}

TEST_F(FactoryTest, ASaveThatCannotCreateItsFileSaysWhy) {
  OpenPage();
  AnswerFile(File("missing-folder") / "report.bin");
  Click(IDC_SAVE_FILE);
  ASSERT_EQ(Boxes().size(), 1u);
  // The box shows the system's error text, ending with a CRLF line break.
  EXPECT_EQ(Boxes()[0], L"No such file or directory\r\n");
  EXPECT_TRUE(enabled(IDC_SAVE_FILE));
}

TEST_F(FactoryTest, LoadShowsTheFileWordsAndWriteAllPutsThemOnTheController) {
  OpenPage();
  Transfer(IDC_READ_ALL);
  std::vector<int> words = Eeprom();
  // Words 0 to 49 become 100 + 80n, so word 10 is 900.
  for (int n = 0; n < 50; ++n) words[n] = 100 + 80 * n;
  WriteFile(File("grid.bin"), WordFile(words));
  AnswerFile(File("grid.bin"));
  Click(IDC_LOAD_FILE);
  EXPECT_TRUE(ui::headless::FileDialogs().at(0).open);
  EXPECT_EQ(cell(10, 1), L"900");
  // The Previous column takes the words shown before the load; word 10 had been read as 0.
  EXPECT_EQ(cell(10, 2), L"0") << "the words before the load become the previous words";
  EXPECT_TRUE(enabled(IDC_LOAD_FILE));
  EXPECT_NE(Eeprom()[10], 900) << "loading alone does not touch the controller";

  // Write all sends the loaded words, and the whole EEPROM then equals them.
  Transfer(IDC_WRITE_ALL);
  EXPECT_EQ(Eeprom(), words);
  EXPECT_TRUE(WordButtonsEnabled());
  EXPECT_EQ(Boxes().back(), L"Writing the touch information is complete.");
}

TEST_F(FactoryTest, AFileThatFailsItsChecksumChangesNothing) {
  OpenPage({{"4", 321}});
  Transfer(IDC_READ_ALL);
  std::vector<int> words(100, 5);
  // The checksum is off by one, so the load is refused and the shown and stored words stay as
  // read.
  WriteFile(File("bad.bin"), WordFile(words, 1));
  AnswerFile(File("bad.bin"));
  Click(IDC_LOAD_FILE);
  EXPECT_EQ(Boxes().back(), L"Invalid file to load.");
  EXPECT_EQ(cell(4, 1), L"321");
  EXPECT_EQ(CurrentWords[4], 321) << "a later Write all must not send the refused file";
  EXPECT_TRUE(enabled(IDC_LOAD_FILE));

  std::vector<std::uint8_t> cut = WordFile(words);
  // Dropping the last checksum byte leaves 401 bytes, which is also refused.
  cut.pop_back();
  WriteFile(File("short.bin"), cut);
  AnswerFile(File("short.bin"));
  Click(IDC_LOAD_FILE);
  EXPECT_EQ(Boxes().back(), L"Invalid file to load.");
  EXPECT_EQ(CurrentWords[4], 321);

  // Valid words followed by junk, and the -1 words of a failed read under a valid checksum.
  std::vector<std::uint8_t> long_file = WordFile(words);
  // A valid file followed by 100 KiB of extra bytes is refused too.
  long_file.resize(long_file.size() + 100 * 1024, 0x5A);
  WriteFile(File("long.bin"), long_file);
  // All words are -1, as after a failed read, with a matching checksum; the load is still refused.
  WriteFile(File("failed.bin"), WordFile(std::vector<int>(100, -1)));
  for (const char* name : {"long.bin", "failed.bin"}) {
    SCOPED_TRACE(name);
    AnswerFile(File(name));
    Click(IDC_LOAD_FILE);
    EXPECT_EQ(Boxes().back(), L"Invalid file to load.");
    EXPECT_EQ(CurrentWords[4], 321);
  }

  AnswerFile(File("absent.bin"));
  Click(IDC_LOAD_FILE);
  EXPECT_EQ(Boxes().back(), L"No such file or directory\r\n");
  EXPECT_EQ(cell(4, 1), L"321");

  // With the dialog unanswered, the last box is still the missing file's and the button stays
  // enabled.
  Click(IDC_LOAD_FILE);  // cancelled
  EXPECT_EQ(Boxes().back(), L"No such file or directory\r\n");
  EXPECT_TRUE(enabled(IDC_LOAD_FILE));
}

TEST_F(FactoryTest, ALoadedFileCanBeDrawnWithoutAnyRead) {
  OpenPage();
  std::vector<int> words(100, 0);
  // The words form a 5 by 5 grid: point i has x = 200 + 900 * (i % 5) and y = 300 + 850 * (i / 5).
  // For example, point 7 is at (2000, 1150).
  for (int i = 0; i < 25; ++i) words[2 * i] = 200 + 900 * (i % 5), words[2 * i + 1] = 300 + 850 * (i / 5);
  WriteFile(File("grid.bin"), WordFile(words));
  AnswerFile(File("grid.bin"));
  Click(IDC_LOAD_FILE);
  Click(IDC_DRAW_CALIB_DATA);
  ASSERT_TRUE(dlg->draw.IsShown());
  ui::PumpMessages();

  const ui::Rect window = dlg->draw.GetWindowRect();
  const int ok_height = dlg->draw.GetDlgItem(IDOK)->GetWindowRect().Height();
  // The frame has a 5-pixel margin and leaves room at the bottom for the OK button plus 40 pixels.
  const ui::Rect frame{5, 5, window.Width() - 10, window.Height() - ok_height - 40};
  // The frame's inner width and height measured from its origin at 5.
  const long long w = frame.right - 5, h = frame.bottom - 5;
  std::vector<ui::Rect> circles;
  std::vector<ui::headless::DrawOp> labels, lines;
  const auto& ops = ui::headless::Drawing(dlg->draw);
  std::vector<ui::Rect> frames;
  for (const auto& op : ops) {
    if (op.kind == ui::headless::DrawOp::Kind::Rectangle) frames.push_back(op.rect);
    if (op.kind == ui::headless::DrawOp::Kind::Ellipse) circles.push_back(op.rect);
    if (op.kind == ui::headless::DrawOp::Kind::TextOut) labels.push_back(op);
    if (op.kind == ui::headless::DrawOp::Kind::Line) lines.push_back(op);
  }
  EXPECT_EQ(frames, std::vector<ui::Rect>{frame});
  ASSERT_EQ(circles.size(), 25u);
  ASSERT_EQ(labels.size(), 25u);
  std::vector<ui::Point> centres;
  for (int i = 0; i < 25; ++i) {
    // Each word is scaled by the frame's extent and divided by 4096 (a shift by 12) before the
    // 5-pixel offset is added. A word of 2048 would therefore land half-way across.
    const int cx = 5 + static_cast<int>((words[2 * i] * w) >> 12), cy = 5 + static_cast<int>((words[2 * i + 1] * h) >> 12);
    centres.push_back({cx, cy});
    // Each point is drawn as a circle of radius 3 around its centre.
    EXPECT_EQ(circles[i], (ui::Rect{cx - 3, cy - 3, cx + 3, cy + 3})) << i;
    EXPECT_EQ(labels[i].text, std::to_wstring(i));
    EXPECT_EQ(labels[i].color, ui::Rgb(255, 0, 0));
  }
  const struct {
    int point, dx, dy;
  } placed[] = {{0, 9, 0}, {3, 9, 0}, {4, -10, 0}, {9, -10, 0}, {14, -10, 0}, {19, -10, 0},
                {20, 9, -10}, {23, 9, -10}, {24, -10, -10}};
  for (const auto& p : placed)
    EXPECT_EQ(labels[p.point].from, (ui::Point{centres[p.point].x - 3 + p.dx, centres[p.point].y - 3 + p.dy})) << p.point;
  ASSERT_EQ(lines.size(), 40u) << "a 5 x 5 mesh has 20 horizontal and 20 vertical links";
  for (const auto& line : lines) EXPECT_EQ(line.pen, (ui::Pen{ui::Rgb(0, 0, 255), 1}));
  // The first line joins point 0 to its right neighbour 1, and the second joins it to point 5
  // below it.
  EXPECT_EQ(lines[0].from, centres[0]);
  EXPECT_EQ(lines[0].to, centres[1]);
  EXPECT_EQ(lines[1].to, centres[5]);

  ASSERT_TRUE(dlg->draw.Item<ui::Button>(IDOK).UserClick());
  EXPECT_FALSE(dlg->draw.IsShown());
}

TEST_F(FactoryTest, SensitivityItemsWriteWord62AndTheReadBackSelectsTheItem) {
  OpenPage({{"62", 800}});
  // The stored 800 selects item 5 when the page opens.
  EXPECT_EQ(combo(IDC_SENSITIVITY_COMBO).GetCurSel(), 5);
  const int values[] = {100, 200, 300, 400, 600, 800, 1000};
  for (int item = 0; item < 7; ++item) {
    ASSERT_TRUE(combo(IDC_SENSITIVITY_COMBO).UserSelect(item));
    ui::PumpMessages();
    EXPECT_EQ(Eeprom()[62], values[item]) << item;
    EXPECT_EQ(CachedSensitivity, values[item]);
  }
  const struct {
    int word, item;
  } shown[] = {{0, 0}, {100, 0}, {101, 1}, {500, 4}, {601, 5}, {801, 6}, {4000, 6}};
  for (const auto& s : shown) {
    SetEeprom(62, s.word);
    Repaint();
    EXPECT_EQ(combo(IDC_SENSITIVITY_COMBO).GetCurSel(), s.item) << s.word;
  }
}

TEST_F(FactoryTest, SensorPatternItemsWriteWord61AndUnknowMeansTheFirstPattern) {
  OpenPage({{"61", 0x54}});
  EXPECT_EQ(combo(IDC_SENSOR_COMBO).GetCurSel(), 2);
  ASSERT_EQ(combo(IDC_SENSOR_COMBO).GetLBText(5), L"Unknow");
  // Item 5, "Unknow", writes 0x51, the same value as item 0.
  const int types[] = {0x51, 0x53, 0x54, 0x55, 0x56, 0x51};
  for (int item : {3, 0, 4, 1, 5}) {
    ASSERT_TRUE(combo(IDC_SENSOR_COMBO).UserSelect(item));
    ui::PumpMessages();
    EXPECT_EQ(Eeprom()[61], types[item]) << item;
    EXPECT_EQ(CachedSensorType, types[item]);
  }
  // 0x52 matches no listed pattern, so the combo shows the Unknow item.
  SetEeprom(61, 0x52);
  Repaint();
  EXPECT_EQ(combo(IDC_SENSOR_COMBO).GetCurSel(), 5);
}

TEST_F(FactoryTest, AutoSensingShowsTheDetectedPattern) {
  // The simulated sensor reports 0x56 while word 61 holds 0x51, so the combo starts at item 0.
  panel = plug(resistive_panel::Entry("usb", {{"sensor", 0x56}, {"words", {{"61", 0x51}}}}));
  StartWithDevices();
  ui::PressKey(dlg->Item<ui::ListView>(IDC_FUNCTION_LIST), ui::VK_F5);
  ClickFactoryRow();
  TypePassword(L"mw63019472");
  ASSERT_EQ(combo(IDC_SENSOR_COMBO).GetCurSel(), 0);
  // Auto sensing stores the detected pattern in word 61 and in the cache; the combo moves to item
  // 4 once messages are pumped.
  Click(IDC_AUTO_SENSE);
  EXPECT_EQ(Eeprom()[61], 0x56);
  EXPECT_EQ(CachedSensorType, 0x56);
  ui::PumpMessages();
  EXPECT_EQ(combo(IDC_SENSOR_COMBO).GetCurSel(), 4);
}

TEST_F(FactoryTest, WithoutTheControllerTheListsChangeNothing) {
  OpenPage();
  // After the unplug and re-enumeration, neither the combo selections nor auto sensing send any
  // frame.
  ASSERT_TRUE(sim::hardware::unplug(panel));
  res::ReenumDevice();
  mark_events();
  ASSERT_TRUE(combo(IDC_SENSITIVITY_COMBO).UserSelect(6));
  ASSERT_TRUE(combo(IDC_SENSOR_COMBO).UserSelect(3));
  Click(IDC_AUTO_SENSE);
  EXPECT_TRUE(Frames().empty());
}

}  // namespace
