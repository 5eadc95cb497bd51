#include "platform/profile.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace profile = platform::profile;

// Each test writes its file in a folder of its own, named relative to the
// current folder: the backend must not look for it in the Windows folder.
class Win32Profile : public ::testing::Test {
 protected:
  std::filesystem::path folder = std::filesystem::path("profile-") += ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::path file = folder / "test.ini";
  void SetUp() override {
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
  const ReadCase cases[] = {
      {L"Main", L"Name", L"spaced value"},  {L"MAIN", L"name", L"spaced value"}, {L"Main", L"Quoted", L"in quotes"},
      {L"Main", L"Single", L"single"},      {L"Other", L"Name", L"other"},       {L"Main", L"Missing", L"fallback"},
      {L"Missing", L"Name", L"fallback"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(profile::read_string(file, c.section, c.key, L"fallback"), c.expected) << c.section << L"/" << c.key;
  EXPECT_EQ(profile::read_int(file, L"Main", L"Number", -1), 42);
  EXPECT_EQ(profile::read_int(file, L"Main", L"Word", -1), 0) << "not a number reads as 0";
  EXPECT_EQ(profile::read_int(file, L"Main", L"Missing", -1), -1);
}

TEST_F(Win32Profile, ListsKeysInFileOrderWithoutBareLines) {
  write_bytes("[Langs]\r\nenglish=English.ini\r\n; comment=no\r\nbare line\r\n Chinese = Chinese.ini\r\n[Empty]\r\n");
  EXPECT_EQ(profile::section_keys(file, L"langs"), (std::vector<std::wstring>{L"english", L"Chinese"}));
  EXPECT_EQ(profile::section_keys(file, L"Empty"), std::vector<std::wstring>{});
  EXPECT_FALSE(profile::section_keys(file, L"Missing"));
  EXPECT_FALSE(profile::section_keys(folder / "absent.ini", L"Langs"));
}

TEST_F(Win32Profile, WritesCreateTheFileSectionAndKey) {
  ASSERT_TRUE(profile::write_string(file, L"New", L"Key", L"first"));
  ASSERT_TRUE(profile::write_string(file, L"New", L"Key", L"second"));
  ASSERT_TRUE(profile::write_string(file, L"New", L"Other", L"x"));
  EXPECT_EQ(profile::read_string(file, L"New", L"Key", L""), L"second");
  EXPECT_EQ(profile::section_keys(file, L"New"), (std::vector<std::wstring>{L"Key", L"Other"}));
}

TEST_F(Win32Profile, ReadsUnicodeFilesByTheirByteOrderMark) {
  // UTF-16LE with BOM: [S] K=\u00e9\u4e2d
  const std::u16string text = u"\uFEFF[S]\r\nK=\u00E9\u4E2D\r\n";
  write_bytes(std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
  EXPECT_EQ(profile::read_string(file, L"S", L"K", L""), L"\u00E9\u4E2D");
}

}  // namespace
