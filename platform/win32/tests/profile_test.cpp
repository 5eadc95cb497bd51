/*
 * Tests the profile wrappers on ini files that each test writes byte for byte. The fixture makes a
 * fresh folder for every test, named after the test and relative to the current folder, and
 * removes it afterwards. write_bytes writes in binary mode, so line ends and UTF-16 bytes land
 * unchanged. The tests compare string reads, integer reads, key listings and writes with expected
 * results. They also check that a Contents snapshot, read once, answers every lookup as the direct
 * functions did on the same file, and keeps those answers after the file changes.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace profile = platform::profile;

// Each test writes its file in a folder of its own, named relative to the
// current folder: the backend must not look for it in the Windows folder.
class Win32Profile : public ::testing::Test {
 protected:
  // For example "profile-ReadsAsThePrivateProfileRulesSay"; the members are initialized when gtest
  // builds the fixture for a test, so current_test_info is already set.
  std::filesystem::path folder = std::filesystem::path("profile-") += ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::path file = folder / "test.ini";
  void SetUp() override {
    // Leftovers of an earlier, aborted run are cleared first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  void write_bytes(const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
};

struct ReadCase {
  const wchar_t* section;
  const wchar_t* key;
  const wchar_t* expected;
};

TEST_F(Win32Profile, ReadsAsThePrivateProfileRulesSay) {
  write_bytes(
      "; a comment\r\n"
      "[Main]\r\n"
      "  Name =  spaced value  \r\n"
      "Quoted=\"in quotes\"\r\n"
      "Single='single'\r\n"
      "Number=42abc\r\n"
      "Word=abc\r\n"
      "[Other]\r\n"
      "Name=other\r\n");
  // Blanks around names and values are trimmed, one pair of double or single quotes is stripped,
  // section and key names match in any case, and a missing section or key gives the fallback.
  const ReadCase cases[] = {
      {L"Main", L"Name", L"spaced value"},  {L"MAIN", L"name", L"spaced value"}, {L"Main", L"Quoted", L"in quotes"},
      {L"Main", L"Single", L"single"},      {L"Other", L"Name", L"other"},       {L"Main", L"Missing", L"fallback"},
      {L"Missing", L"Name", L"fallback"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(profile::read_string(file, c.section, c.key, L"fallback"), c.expected) << c.section << L"/" << c.key;
  // "42abc" reads as its leading digits, 42; "abc" gives 0 and not the fallback, which only a
  // missing key yields.
  EXPECT_EQ(profile::read_int(file, L"Main", L"Number", -1), 42);
  EXPECT_EQ(profile::read_int(file, L"Main", L"Word", -1), 0) << "not a number reads as 0";
  EXPECT_EQ(profile::read_int(file, L"Main", L"Missing", -1), -1);
}

TEST_F(Win32Profile, ListsKeysInFileOrderWithoutBareLines) {
  write_bytes("[Langs]\r\nenglish=English.ini\r\n; comment=no\r\nbare line\r\n Chinese = Chinese.ini\r\n[Empty]\r\n");
  // The comment line and the bare line are skipped, " Chinese " is trimmed, and the section name
  // matches in any case.
  EXPECT_EQ(profile::section_keys(file, L"langs"), (std::vector<std::wstring>{L"english", L"Chinese"}));
  // An existing empty section gives an empty list, while a missing section or a missing file gives
  // no list at all.
  EXPECT_EQ(profile::section_keys(file, L"Empty"), std::vector<std::wstring>{});
  EXPECT_FALSE(profile::section_keys(file, L"Missing"));
  EXPECT_FALSE(profile::section_keys(folder / "absent.ini", L"Langs"));
}

TEST_F(Win32Profile, WritesCreateTheFileSectionAndKey) {
  // The first write creates the file, the section and the key; the second overwrites the value;
  // the third adds a key after it, and the listing keeps that order.
  ASSERT_TRUE(profile::write_string(file, L"New", L"Key", L"first"));
  ASSERT_TRUE(profile::write_string(file, L"New", L"Key", L"second"));
  ASSERT_TRUE(profile::write_string(file, L"New", L"Other", L"x"));
  EXPECT_EQ(profile::read_string(file, L"New", L"Key", L""), L"second");
  EXPECT_EQ(profile::section_keys(file, L"New"), (std::vector<std::wstring>{L"Key", L"Other"}));
}

TEST_F(Win32Profile, ReadsUnicodeFilesByTheirByteOrderMark) {
  // UTF-16LE with BOM: [S] K=\u00e9\u4e2d
  const std::u16string text = u"\uFEFF[S]\r\nK=\u00E9\u4E2D\r\n";
  // Two bytes per UTF-16 unit, written in the host's little-endian order behind the FEFF mark.
  write_bytes(std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
  EXPECT_EQ(profile::read_string(file, L"S", L"K", L""), L"\u00E9\u4E2D");
}

// A file read whole answers as the system's lookups do on the file as it was.
TEST_F(Win32Profile, ContentsAnswerAsTheLookupsDidWhenItWasRead) {
  // The file gathers odd cases: mismatched quotes, an empty value, a bare line, a key repeated in
  // another case, an equals sign inside a value, a second section differing from [Main] only in
  // case, and an empty section.
  write_bytes(
      "; leading comment\r\n"
      "[Main]\r\n"
      "  Name =  spaced value  \r\n"
      "Quoted=\"in quotes\"\r\n"
      "Single='single'\r\n"
      "Mixed=\"mixed'\r\n"
      "Empty=\r\n"
      "bare line\r\n"
      "; Commented=yes\r\n"
      "Twice=first\r\n"
      "TWICE=second\r\n"
      "Equals=a=b\r\n"
      "[Other]\r\n"
      "Name=other\r\n"
      "[main]\r\n"
      "Later=in the second Main\r\n"
      "[Empty Section]\r\n");
  const std::pair<const wchar_t*, const wchar_t*> lookups[] = {
      {L"Main", L"Name"},   {L"MAIN", L"name"},   {L"Main", L"Quoted"}, {L"Main", L"Single"},
      {L"Main", L"Mixed"},  {L"Main", L"Empty"},  {L"Main", L"bare line"}, {L"Main", L"Twice"},
      {L"Main", L"Equals"}, {L"Main", L"Later"},  {L"Other", L"Name"},  {L"Other", L"Missing"},
      {L"Missing", L"Name"}, {L"Empty Section", L"Name"},
  };
  const auto contents = profile::Contents::read(file);
  // Each lookup is tried with an empty, a plain and a blank-ended fallback, so the handling of
  // fallbacks is compared too.
  for (const auto& [section, key] : lookups)
    for (const wchar_t* fallback : {L"", L"fallback", L"trailing  "})
      EXPECT_EQ(contents.read_string(section, key, fallback), profile::read_string(file, section, key, fallback))
          << section << L"/" << key << L" fallback '" << fallback << L"'";
  for (const wchar_t* section : {L"Main", L"other", L"Empty Section", L"Missing"})
    EXPECT_EQ(contents.section_keys(section), profile::section_keys(file, section)) << section;

  // The file is rewritten after the snapshot, and Contents must keep what it read.
  write_bytes("[Main]\r\nName=changed\r\n");
  EXPECT_EQ(contents.read_string(L"Main", L"Name", L""), L"spaced value") << "what was read stays";
  EXPECT_EQ(contents.section_keys(L"Other"), (std::vector<std::wstring>{L"Name"}));
}

TEST_F(Win32Profile, ContentsOfAMissingOrUnicodeFile) {
  // A missing file answers with the fallback and lists no keys.
  const auto missing = profile::Contents::read(folder / "absent.ini");
  EXPECT_EQ(missing.read_string(L"S", L"K", L"fallback"), L"fallback");
  EXPECT_FALSE(missing.section_keys(L"S"));

  const std::u16string text = u"\uFEFF[S]\r\nK=\u00E9\u4E2D\r\n";
  write_bytes(std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
  EXPECT_EQ(profile::Contents::read(file).read_string(L"S", L"K", L""), L"\u00E9\u4E2D");
}

}  // namespace
