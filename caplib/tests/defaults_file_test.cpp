/*
 * Reads an Orvane.ini defaults file from a separate temporary directory through
 * read_file_defaults, read_double_click and pen_down_file_name. It checks section fallbacks, range
 * checks and built-in values. Each test writes only the text it needs and reads it straight back,
 * and a missing file gives the built-in values. The fixture starts an empty machine before
 * anything else and removes its own directory before the machine's TearDown.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "caplib_machine.h"
#include "defaults_file.h"

namespace caplib {
namespace {

// Text conversions follow the machine's code page, so a machine is needed.
class DefaultsFile : public caplib_test::CaplibMachine {
 protected:
  void SetUp() override {
    start(nlohmann::json::array());
    // A directory apart from the machine's own, so the file can be written and removed
    // independently.
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ / "Orvane.ini";
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    // The base TearDown runs last, closing the store and removing the machine directory.
    CaplibMachine::TearDown();
  }
  // ofstream truncates, so each write replaces the whole file; the case loop relies on this.
  void write(const std::string& text) { std::ofstream(file_) << text; }
  // Ids 0x0102 and 0x0A0B name the [0102_0A0B] section used below.
  ParameterValues read(std::uint16_t xml1 = 0x0102, std::uint16_t xml2 = 0x0A0B, int os = 2015) {
    return read_file_defaults(file_, xml1, xml2, os);
  }

  std::filesystem::path dir_, file_;
};

TEST_F(DefaultsFile, MissingFileGivesTheFileDefaults) {
  const ParameterValues v = read();
  EXPECT_EQ(v.digitizer, 1);
  EXPECT_EQ(v.beep, 1);  // not the registry-load default 0
  EXPECT_EQ(v.play_method, 1);
  EXPECT_EQ(v.frequency, 2000u);
  EXPECT_EQ(v.duration, 10);
  EXPECT_EQ(v.screen_number, 0);
  EXPECT_EQ(v.disable_right, 0);
  EXPECT_EQ(v.click_mode, 0);
  EXPECT_EQ(v.right_time, 4);
  EXPECT_EQ(v.right_range, 10);
  EXPECT_EQ(v.right_down_popup, 0);
  EXPECT_EQ(v.enable + v.hid_enable + v.mouse_sync, 3);
  // With both ids 0 and os 2003 the digitizer value is 0 instead of 1.
  EXPECT_EQ(read(0, 0, 2003).digitizer, 0);
}

TEST_F(DefaultsFile, ProductSectionFallsBackToDefaultSection) {
  // Frequency exists only in the product section; the other keys come from Default.
  write("[Default]\nBeepOn=2\nScreenNumber=3\nClickMode=1\n[0102_0A0B]\nFrequency=2500\n");
  const ParameterValues v = read();
  EXPECT_EQ(v.frequency, 2500u);
  EXPECT_EQ(v.beep, 2);
  // ScreenNumber=3 becomes 2: the file counts displays from 1, the values from 0.
  EXPECT_EQ(v.screen_number, 2);  // the Default section's 1-based value
  EXPECT_EQ(v.click_mode, 1);
  EXPECT_EQ(v.right_time, 4);
  // Another product gets the Default section only.
  EXPECT_EQ(read(0x0102, 0x0A0C).frequency, 2000u);
}

TEST_F(DefaultsFile, ValuesAreCheckedAsTheFileStatesThem) {
  struct Case {
    const char* line;
    // Pointer to member picking the field each case checks.
    std::uint8_t ParameterValues::*member;
    int expected;
  };
  const Case cases[] = {
      {"Duration=5", &ParameterValues::duration, 5},  // accepted here, unlike in a stored block
      {"Duration=4", &ParameterValues::duration, 10},
      {"BeepOn=4", &ParameterValues::beep, 1},
      {"PlayMethod=0", &ParameterValues::play_method, 1},
      {"PlayMethod=2", &ParameterValues::play_method, 2},
      {"DisableRight=7", &ParameterValues::disable_right, 1},
      {"RightDownPopUp=-1", &ParameterValues::right_down_popup, 1},
      {"ClickMode=4", &ParameterValues::click_mode, 0},
      {"RightTime=16", &ParameterValues::right_time, 4},
      {"RightRange=15", &ParameterValues::right_range, 15},
      {"Digitizer=0", &ParameterValues::digitizer, 0},
      {"Digitizer=abc", &ParameterValues::digitizer, 0},
      {"ScreenNumber=9", &ParameterValues::screen_number, 8},
      {"ScreenNumber=0", &ParameterValues::screen_number, 0},    // no display 0: the first one
      {"ScreenNumber=10", &ParameterValues::screen_number, 0},   // beyond nine displays: the first one
      {"ScreenNumber=-3", &ParameterValues::screen_number, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Every case rewrites the file with this one line under [Default].
    write(std::string("[Default]\n") + c.line + "\n");
    EXPECT_EQ(read().*c.member, c.expected);
  }
  write("[Default]\nFrequency=3001\n");
  // 3001 is refused, so the built-in 2000 is kept.
  EXPECT_EQ(read().frequency, 2000u);
}

TEST_F(DefaultsFile, DoubleClickValues) {
  EXPECT_EQ(read_double_click(file_).speed, 1000);
  write("[DoubleClick]\nDoubleClickSpeed=400\nDoubleClickArea=9\n");
  EXPECT_EQ(read_double_click(file_).speed, 400);
  // Speed 400 is kept but area 9 is not: the area reads 60.
  EXPECT_EQ(read_double_click(file_).area, 60);
}

TEST_F(DefaultsFile, PenDownFileNameFollowsTheProgramDirectory) {
  // With no file the name DownSound.wav is appended to the given program directory.
  EXPECT_EQ(pen_down_file_name(file_, "/opt/velmora/"), "/opt/velmora/DownSound.wav");
  write("[TouchInfo]\nSoundFile=click.wav\n");
  EXPECT_EQ(pen_down_file_name(file_, "/opt/velmora/"), "/opt/velmora/click.wav");
  // Whatever the file says, the path fits a path buffer with its zero.
  write("[TouchInfo]\nSoundFile=" + std::string(5000, 'x') + "\n");
  const std::string path = pen_down_file_name(file_, "/opt/velmora/");
  // A 5000-character name is cut so the path and its terminating zero fit in kPathChars.
  EXPECT_EQ(path.size(), kPathChars - 1);
  EXPECT_TRUE(path.starts_with("/opt/velmora/xxx"));
}

}  // namespace
}  // namespace caplib
