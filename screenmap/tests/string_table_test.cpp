// The tool's strings from a resource folder of the test's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "string_table.h"
#include "ui/resources.h"

namespace {

class StringTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("screenmap-strings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "resource.h") << "#define IDS_NAMED 109\n#define IDS_OTHER 110\n";
    std::ofstream(dir_ / "capscreenmap.rc") << "#include \"resource.h\"\n"
                                               "IDS_NAMED \"outside any table\"\n"
                                               "STRINGTABLE\n"
                                               "BEGIN\n"
                                               "    // a comment\n"
                                               "    IDS_NAMED               \"MONITOR_MATCHING\"\n"
                                               "    IDS_OTHER,              \"say \"\"hi\"\"\"\n"
                                               "    111                     \"0123456789\"\n"
                                               "END\n";
    ui::resources::SetDirectory(dir_);
  }
  void TearDown() override {
    std::error_code error;
    std::filesystem::remove_all(dir_, error);
  }

  std::filesystem::path dir_;
};

TEST_F(StringTableTest, StringsByIdCutToTheirBuffer) {
  struct Case {
    int id;
    std::size_t buffer;
    std::wstring text;
  };
  const Case cases[] = {
      {109, 100, L"MONITOR_MATCHING"},  // named by its symbol
      {110, 100, L"say \"hi\""},        // doubled quotes, comma after the id
      {111, 100, L"0123456789"},        // a plain number
      {111, 5, L"0123"},                // room for four characters and the zero
      {111, 0, L""},
      {112, 100, L""},                  // not in the table
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(screenmap::LoadResourceString(c.id, c.buffer), c.text);
  }
}

// A damaged table (an id beyond any integer, or beyond 16 bits) costs only its
// own line, said with its line number, instead of ending the program.
TEST_F(StringTableTest, BadIdIsReportedAndSkipped) {
  std::ofstream(dir_ / "capscreenmap.rc") << "STRINGTABLE\n"
                                             "BEGIN\n"
                                             "    99999999999999999999999 \"huge\"\n"
                                             "    65645                   \"wraps to 109\"\n"
                                             "    12x                     \"junk\"\n"
                                             "    IDS_NAMED               \"MONITOR_MATCHING\"\n"
                                             "END\n";
  testing::internal::CaptureStderr();
  EXPECT_EQ(screenmap::LoadResourceString(109, 100), L"MONITOR_MATCHING");
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("capscreenmap.rc:3: '99999999999999999999999' is not a string id"), std::string::npos) << said;
  EXPECT_NE(said.find("capscreenmap.rc:4:"), std::string::npos) << said;
  EXPECT_NE(said.find("capscreenmap.rc:5:"), std::string::npos) << said;
}

TEST_F(StringTableTest, NoScriptNoStrings) {
  std::filesystem::remove(dir_ / "capscreenmap.rc");
  EXPECT_EQ(screenmap::LoadResourceString(109, 100), L"");
}

}  // namespace
