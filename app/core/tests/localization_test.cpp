// Language choice, language change, the caption reader and the shipped language
// files, on real files in a program folder of a simulated machine.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <map>
#include <optional>

#include "Localization.h"
#include "platform/os.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "velmora_test/machine_test.h"

namespace fs = std::filesystem;

namespace {

// The localization functions return wide strings, so UTF-8 expectations are widened before
// comparing.
std::wstring Wide(const std::string& text) { return platform::os::from_utf8(text); }

class LocalizationTest : public velmora_test::MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    // mkdtemp replaces the six X's with a unique name and creates the folder.
    std::string pattern = (fs::temp_directory_path() / "velmora-program-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    // The trailing slash lets the helpers build file paths by plain concatenation, folder_ + name.
    folder_ = pattern + "/";
    // The language globals are reset so that a language chosen in one test cannot leak into the
    // next.
    LanguageID = 0;
    LanguageFile.clear();
    AppFont = ui::Font{};
  }

  void TearDown() override {
    // LanguageFolder is cleared because one test points the program's catalogue at this folder,
    // which is removed just below.
    LanguageFolder.clear();
    // Errors from the removal go to `ignored`, so teardown cannot throw.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    MachineTest::TearDown();
  }

  // The system language comes from the simulated machine's profile, and reinit restarts the
  // machine with the changed value.
  void SetSystemLanguage(std::uint16_t language) {
    auto p = profile();
    p["os"]["language"] = language;
    reinit(p);
  }

  void WriteFile(const std::string& name, const std::string& text) {
    fs::path file = folder_ + name;
    fs::create_directories(file.parent_path());
    // Binary mode keeps each "\n" a single newline on every platform.
    std::ofstream(file, std::ios::binary) << text;
  }

  // A catalogue of languages by key; each text file holds the title "Title <key>".
  void WriteCatalog(const std::vector<std::string>& keys, std::optional<std::string> selected = {}) {
    // Every language gets a display name, a text file written relative to the program folder, and
    // a font size of 8 + i points. So the third key gets 10 points, which is 100 tenths.
    std::string languages = "[LANGUAGES]\n", files = "[INIFILE]\n", sizes = "[FONT SIZE]\n";
    for (std::size_t i = 0; i < keys.size(); ++i) {
      languages += keys[i] + "=Name " + keys[i] + "\n";
      files += keys[i] + "=.\\" + keys[i] + ".ini\n";
      sizes += keys[i] + "=" + std::to_string(8 + i) + "\n";
      WriteFile(keys[i] + ".ini", "[APPLICATION_TITLE]\nTITLE_NAME=Title " + keys[i] + "\n");
    }
    // Without `selected`, no CURRENT LANGUAGE section is written, so start-up finds no remembered
    // choice.
    std::string current = selected ? "[CURRENT LANGUAGE]\nSELECTED LANGUAGE=" + *selected + "\n" : "";
    WriteFile("language.ini", languages + files + sizes + current);
  }

  std::wstring Remembered() const { return catalog().Read(L"CURRENT LANGUAGE", L"SELECTED LANGUAGE", L"<none>"); }
  std::wstring Title() const { return ReadLangString(L"APPLICATION_TITLE", L"TITLE_NAME", L"<default>"); }
  LanguageCatalog catalog() const { return LanguageCatalog(folder_); }

  std::string folder_;
};

// Each case gives the system language, the catalogue keys and any remembered index. It then
// expects the chosen index, LanguageID, the key whose title must be read, and the remembered text
// afterwards. A remembered index out of range is rewritten with the choice made instead, while
// text without digits stays as written.
TEST_F(LocalizationTest, StartUpChoosesRememberedSystemOrEnglishLanguage) {
  const std::vector<std::string> three{"0409", "0407", "0404"};
  struct Case {
    const char* what;
    std::uint16_t system;
    std::vector<std::string> keys;
    std::optional<std::string> remembered;
    int index;
    std::uint16_t id;
    std::string key;
    std::string written;
  } cases[] = {
      {"Spanish with international sort stands for 080a", 0x0c0a, {"0409", "0407", "080a"}, {}, 2, 0x080a, "080a", "2"},
      {"Chinese PRC is in no group and not listed", 0x0804, three, {}, 0, 0x0409, "0409", "0"},
      {"a remembered choice beats the system language", 0x0407, three, "2", 2, 0x0404, "0404", "2"},
      {"a remembered index past the end is no choice", 0x0407, three, "3", 1, 0x0407, "0407", "1"},
      {"a negative remembered index is no choice", 0x0c04, three, "-1", 2, 0x0404, "0404", "2"},
      {"a remembered text without digits is index 0", 0x0407, three, "abc", 0, 0x0409, "0409", "abc"},
      {"Swiss German stands for German", 0x0807, three, {}, 1, 0x0407, "0407", "1"},
      {"a language without group is looked up as it is", 0x0411, {"0409", "0411"}, {}, 1, 0x0411, "0411", "1"},
      {"an id's text is found within another id of a group", 0x0440, {"0409", "080a"}, {}, 1, 0x080a, "080a", "1"},
      {"the last of the groups holding the text wins", 0x0040, {"0409", "0404"}, {}, 1, 0x0404, "0404", "1"},
      {"English UK found under its group's key", 0x0809, {"0407", "0409"}, {}, 1, 0x0409, "0409", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetSystemLanguage(c.system);
    fs::remove(folder_ + "language.ini");
    WriteCatalog(c.keys, c.remembered);

    // SetUpLanguage returns the chosen index and also sets LanguageID and LanguageFile.
    EXPECT_EQ(SetUpLanguage(catalog()), c.index);
    EXPECT_EQ(LanguageID, c.id);
    EXPECT_EQ(Title(), Wide("Title " + c.key));
    EXPECT_EQ(Remembered(), Wide(c.written));
  }
}

// With no catalogue, even a German system gets index 0 and 0x0409, LanguageFile is the bare
// folder, and captions read their defaults. The font size is 0 tenths, the selector is empty, and
// index 0 is still remembered.
TEST_F(LocalizationTest, WithoutCatalogEveryCaptionReadsItsDefault) {
  SetSystemLanguage(0x0407);
  EXPECT_EQ(SetUpLanguage(catalog()), 0);
  EXPECT_EQ(LanguageID, 0x0409);
  EXPECT_EQ(LanguageFile, fs::path(folder_));
  EXPECT_EQ(Title(), L"<default>");
  EXPECT_EQ(AppFont, ui::Font::Points(L"DEFAULT", 0));
  EXPECT_TRUE(LanguageSelectorEntries(catalog()).empty());
  EXPECT_EQ(Remembered(), L"0");
}

// Backslashes become folder separators and a leading ".\\" is dropped. A missing file is still
// named but yields defaults. Any value that leaves the folder through "..", a root or a drive
// leaves LanguageFile as the folder itself.
TEST_F(LocalizationTest, TextFileIsNamedRelativeToTheProgramFolder) {
  WriteFile("plain.ini", "[APPLICATION_TITLE]\nTITLE_NAME=plain\n");
  WriteFile("sub/nested.ini", "[APPLICATION_TITLE]\nTITLE_NAME=nested\n");
  struct {
    const char* value;
    const char* file;
    const wchar_t* title;
  } cases[] = {
      {"plain.ini", "plain.ini", L"plain"},
      {".\\plain.ini", "plain.ini", L"plain"},
      {"sub\\nested.ini", "sub/nested.ini", L"nested"},
      {".\\sub\\nested.ini", "sub/nested.ini", L"nested"},
      {"missing.ini", "missing.ini", L"<default>"},
      // Nothing outside the program folder.
      {"..\\..\\outside.ini", "", L"<default>"},
      {"sub\\..\\..\\outside.ini", "", L"<default>"},
      {"\\outside.ini", "", L"<default>"},
      {"C:\\outside.ini", "", L"<default>"},
      {"C:outside.ini", "", L"<default>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    WriteFile("language.ini", std::string("[LANGUAGES]\n0409=English\n[INIFILE]\n0409=") + c.value + "\n");
    // The change succeeds even when the named text file is refused.
    ASSERT_TRUE(ChangeLanguage(0, catalog()));
    EXPECT_EQ(LanguageFile, fs::path(folder_ + c.file));
    EXPECT_EQ(Title(), c.title);
  }
}

// The leading digits are read as points and stored as tenths: "9pt" gives 90, and no digits gives
// 0. The sign is dropped, so "-10" gives 100, and the huge value is capped at 1000 points.
TEST_F(LocalizationTest, FontSizeIsReadAsDecimalPoints) {
  struct {
    const char* size;
    int tenths;
  } cases[] = {{"12", 120}, {"9pt", 90}, {"", 0}, {"large", 0}, {"-10", 100}, {"99999999999", 10000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    WriteFile("language.ini", std::string("[LANGUAGES]\n0409=English\n[FONT SIZE]\n0409=") + c.size + "\n");
    ASSERT_TRUE(ChangeLanguage(0, catalog()));
    EXPECT_EQ(AppFont, ui::Font::Points(L"DEFAULT", c.tenths));
  }
}

// Index 2 of three keys selects 0404, whose font size of 8 + 2 points gives 100 tenths.
TEST_F(LocalizationTest, ChangeSwitchesLanguageAndRemembersIt) {
  WriteCatalog({"0409", "0407", "0404"});
  SetUpLanguage(catalog());

  ASSERT_TRUE(ChangeLanguage(2, catalog()));
  EXPECT_EQ(LanguageID, 0x0404);
  EXPECT_EQ(Title(), L"Title 0404");
  EXPECT_EQ(AppFont, ui::Font::Points(L"DEFAULT", 100));
  EXPECT_EQ(Remembered(), L"2");
  EXPECT_EQ(SetUpLanguage(catalog()), 2) << "the next start keeps the choice";

  // Index 3 is past the end and -1 is below it. Both are refused and change neither the language,
  // the title nor the remembered choice.
  for (int index : {3, -1}) {
    EXPECT_FALSE(ChangeLanguage(index, catalog())) << index;
    EXPECT_EQ(LanguageID, 0x0404);
    EXPECT_EQ(Title(), L"Title 0404");
    EXPECT_EQ(Remembered(), L"2");
  }
}

TEST_F(LocalizationTest, SelectorListsLanguageNamesInFileOrder) {
  // Only key=value lines count, so "not a key" is skipped, while the empty name of 0409 is kept as
  // an empty entry in file order.
  WriteFile("language.ini", "[LANGUAGES]\n0404=Chinese\nnot a key\n0409=\n0407=German\n");
  EXPECT_EQ(LanguageSelectorEntries(catalog()), (std::vector<std::wstring>{L"Chinese", L"", L"German"}));
}

TEST_F(LocalizationTest, CaptionIsCutAtTheReadersBuffer) {
  WriteFile("long.ini", "[S]\nK=" + std::string(5000, 'x') + "\n");
  LanguageFile = folder_ + "long.ini";
  // A 5000-character value is cut to 4095 characters, the size of the reader's buffer less its
  // terminating zero.
  EXPECT_EQ(ReadLangString(L"S", L"K"), std::wstring(4095, L'x'));
  EXPECT_EQ(ReadLangString(L"S", L"missing"), L"");
  // The default comes back exactly as given, spelling included.
  EXPECT_EQ(ReadLangString(L"S", L"missing", L"Display Roration"), L"Display Roration");
}

TEST_F(LocalizationTest, ProgramCatalogIsBesideTheProgramUnlessPointedElsewhere) {
  // A catalogue made without a folder names language.ini in the program's own folder. Setting
  // LanguageFolder redirects the calls made without a catalogue, as on the next lines.
  EXPECT_EQ(LanguageCatalog().path(), fs::path(platform::process::own_directory() + "language.ini"));
  WriteCatalog({"0409", "0407"}, "1");
  LanguageFolder = folder_;
  EXPECT_EQ(SetUpLanguage(), 1);
  EXPECT_EQ(Title(), L"Title 0407");
  EXPECT_EQ(LanguageSelectorEntries(), (std::vector<std::wstring>{L"Name 0409", L"Name 0407"}));
}

// Every section and key the settings program reads.
const std::map<std::wstring, std::vector<std::wstring>> kCaptionKeys{
    {L"APPLICATION_TITLE", {L"TITLE_NAME"}},
    {L"FUNCTION LIST",
     {L"INFORMATION ITEM", L"MOUSE ITEM", L"SOUND ITEM", L"MULTIMONITOR ITEM", L"ADVANCE ITEM", L"FACTORY ITEM"}},
    {L"GENERAL_PAGE",
     {L"ONPAINT_TITLE_1", L"IDC_UTILITY_STATIC", L"IDC_FIRMWARE_STATIC", L"IDC_INTERFACE_STATIC", L"IDC_DISPLAY_STATIC",
      L"IDC_ROTATION_STATIC", L"IDC_SENSOR_TYPE_STATIC", L"IDC_FREE_DRAW", L"IDC_4PNTS_BUTTON"}},
    {L"MOUSE_PAGE",
     {L"ONPAINT_TITLE_1", L"ONPAINT_TITLE_2", L"ONPAINT_TITLE_3", L"ONPAINT_TITLE_4", L"ONPAINT_TITLE_5",
      L"IDC_DRAWING_MODE", L"IDC_BUTTON_MODE", L"IDC_DISABLE_MODE", L"IDC_AUTO_RIGHT", L"IDC_RIGHT_TIME",
      L"IDC_SPEED_STATIC", L"IDC_AREA_STATIC", L"IDC_MANUAL_RIGHT_BUTTONO", L"IDC_MANUAL_RIGHT_BUTTONC",
      L"IDC_MOUSE_RADIO", L"IDC_CLICK_TOUCH_RADIO", L"IDC_CLICK_RELEASE_RADIO", L"IDC_RIGHT_DELAY_RADIO"}},
    {L"SOUND_PAGE",
     {L"ONPAINT_TITLE_1", L"ONPAINT_TITLE_2", L"IDC_AUDIO", L"IDC_BUZZER", L"IDC_FREQ_STATIC", L"IDC_DURATION_STATIC",
      L"IDC_PENDOWN", L"IDC_PENUP", L"IDC_TESTSOUND_BUTTON", L"IDC_CHANGE_AUDIO_DOWNSOUND",
      L"IDC_CHANGE_AUDIO_UPSOUND"}},
    {L"ADVANCE_PAGE",
     {L"ONPAINT_TITLE_1", L"ONPAINT_TITLE_2", L"ONPAINT_TITLE_3", L"IDC_25POINTS_BUTTON", L"IDC_9POINTS_BUTTON",
      L"IDC_TOUCH_TOOL", L"IDC_TOUCH_WTOOL", L"IDC_SYSTEM_TOOL", L"IDC_FIND_RS232", L"IDC_MOUSE_HID",
      L"IDC_DIGITIZER_HID", L"IDC_AUTO_SET_HID"}},
    {L"COMPESATION_PAGE",
     {L"IDC_COMPESATION_STATIC", L"IDC_UP_EDGE", L"IDC_LEFT_EDGE", L"IDC_RIGHT_EDGE", L"IDC_BOTTOM_EDGE",
      L"IDC_SMALL_BTN1", L"IDC_SMALL_BTN2", L"IDC_SMALL_BTN3", L"IDC_SMALL_BTN4", L"IDC_LARGE_BTN1", L"IDC_LARGE_BTN2",
      L"IDC_LARGE_BTN3", L"IDC_LARGE_BTN4"}},
    {L"FACTORY_PAGE",
     {L"IDC_SENSITIVITY_STATIC", L"IDC_AUTO_SENSE", L"IDC_READ_ALL", L"IDC_WRITE_ALL", L"IDC_LOAD_FILE",
      L"IDC_SAVE_FILE", L"IDC_CHANGE_VALUE", L"IDC_DRAW_CALIB_DATA", L"ADDRESS_ITEM_NAME", L"VALUE_ITEM1_NAME",
      L"VALUE_ITEM2_NAME", L"COMMENT_ITEM_NAME"}},
    {L"MULTIMONITOR_PAGE", {L"ONPAINT_TITLE_1"}},
    {L"IDD_PROGRESS_DLG",
     {L"IDC_LOAD_STATICL", L"IDC_LOAD_STATICW", L"READ_COMPLETE_MESSAGE", L"WRITE_COMPLETE_MESSAGE",
      L"READ_FAILED_MESSAGE", L"WRITE_FAILED_MESSAGE", L"INVALID_SIZE_MESSAGE", L"INVALID_WORD_MESSAGE"}},
    {L"IDD_VALUEDLG", {L"IDC_VALUE_STATIC"}},
    {L"IDD_PASSWD_DLG", {L"IDC_NOTICE_STATIC"}},
};

class ShippedLanguagesTest : public LocalizationTest {
 protected:
  void SetUp() override {
    LocalizationTest::SetUp();
    // A copy, so that remembering a choice leaves the build's files alone.
    fs::copy_file(velmora_test::bin_dir() / "language.ini", folder_ + "language.ini");
    fs::copy(velmora_test::bin_dir() / "lang", folder_ + "lang");
  }
};

// A German variant falls to the German file, index 1. A Chinese variant falls to index 2 at 9
// points. A language that is not shipped falls back to English, index 0.
TEST_F(ShippedLanguagesTest, SystemLanguagePicksTheShippedFile) {
  struct {
    std::uint16_t system;
    int index;
    const wchar_t* title;
    int tenths;
  } cases[] = {{0x0409, 0, L"Velmora Touch Utility", 80},
               {0x0c07, 1, L"Velmora Touch-Dienstprogramm", 80},
               {0x1404, 2, L"Velmora 觸控工具程式", 90},
               {0x0411, 0, L"Velmora Touch Utility", 80}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.system);
    SetSystemLanguage(c.system);
    catalog().Write(L"CURRENT LANGUAGE", L"SELECTED LANGUAGE", L"");
    EXPECT_EQ(SetUpLanguage(catalog()), c.index);
    EXPECT_EQ(ReadLangString(L"APPLICATION_TITLE", L"TITLE_NAME"), c.title);
    EXPECT_EQ(AppFont, ui::Font::Points(L"DEFAULT", c.tenths));
  }
  EXPECT_EQ(LanguageSelectorEntries(catalog()), (std::vector<std::wstring>{L"English", L"Deutsch", L"繁體中文"}));
}

TEST_F(ShippedLanguagesTest, EveryLanguageHasEveryCaption) {
  // For each of the three shipped languages, every listed section must hold exactly the listed
  // keys, and every caption must be non-empty.
  for (int index = 0; index < 3; ++index) {
    ASSERT_TRUE(ChangeLanguage(index, catalog()));
    SCOPED_TRACE(LanguageFile.string());
    for (const auto& [section, keys] : kCaptionKeys) {
      EXPECT_EQ(platform::profile::section_keys(LanguageFile, section), keys) << platform::os::to_utf8(section);
      for (const auto& key : keys)
        EXPECT_FALSE(ReadLangString(section, key).empty()) << platform::os::to_utf8(section + L"/" + key);
    }
  }
}

// The English file must carry these texts word for word, spellings included.
TEST_F(ShippedLanguagesTest, EnglishUsesTheProgramsOwnTexts) {
  ASSERT_TRUE(ChangeLanguage(0, catalog()));
  EXPECT_EQ(ReadLangString(L"MOUSE_PAGE", L"IDC_RIGHT_DELAY_RADIO"), L"Right button prior for the delay");
  EXPECT_EQ(ReadLangString(L"IDD_PASSWD_DLG", L"IDC_NOTICE_STATIC"), L"Notice: Prepare a mouse to do this page settings.");
  EXPECT_EQ(ReadLangString(L"ADVANCE_PAGE", L"IDC_TOUCH_TOOL"), L"Download Touch Inform.");
}

}  // namespace
