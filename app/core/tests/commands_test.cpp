// Command exchanges: the frames sent, the success tests and the four attempts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResAccess.h"
#include "platform/os.h"
#include "res_machine.h"
#include "reslib/reslib.h"
#include "sim/hardware.h"

namespace {

constexpr int kSerial = 1;  // the RS-232 panel: its frames are logged as sent

class CommandsTest : public reslib_test::ResMachineTest {
 protected:
  void set_firmware_text(const std::string& text) {
    change_controller("res2", [&](nlohmann::json& c) { c["firmware_text"] = text; });
  }
};

TEST_F(CommandsTest, FramesAreExact) {
  char text[10] = {};
  ASSERT_EQ(GetResFirmwareVersion(kSerial, text), 1);
  EXPECT_STREQ(text, "RT2.07");
  EXPECT_EQ(WriteEepromWord(kSerial, 0x3E, 0x1C8), 1);
  EXPECT_EQ(ReadEepromWord(kSerial, 0x3E), 0x1C8);
  EXPECT_EQ(AutoSense(kSerial), 1);
  EXPECT_EQ(frames_sent(), (std::vector<std::string>{"01 4F 49 0D", "01 53 50 33 45 30 31 43 38 0D",
                                                     "01 47 50 33 45 0D", "01 50 44 0D"}));
}

TEST_F(CommandsTest, FirmwareAnswerNeedsItsCarriageReturnAfterPositionThreeAndWithinTenBytes) {
  struct {
    std::string text;
    int result;
    const char* out;
  } cases[] = {{"ABCD", 1, "ABCD"}, {"ABCDEFGH", 1, "ABCDEFGH"}, {"AB", 0, ""}, {"", 0, ""}, {"ABCDEFGHI", 0, ""}};
  for (const auto& c : cases) {
    set_firmware_text(c.text);
    mark_events();
    char out[10] = "old";
    EXPECT_EQ(GetResFirmwareVersion(kSerial, out), c.result) << c.text;
    EXPECT_STREQ(out, c.out) << c.text;
    EXPECT_EQ(frames_sent().size(), c.result ? 1u : 4u) << c.text;
  }
}

TEST_F(CommandsTest, SilentPanelGetsFourAttemptsThenTheFailureResult) {
  change_controller("res2", [](nlohmann::json& c) { c["answers"] = false; });
  const auto start = platform::os::now_ms();
  EXPECT_EQ(ReadEepromWord(kSerial, 5), -1);
  EXPECT_EQ(WriteEepromWord(kSerial, 5, 1), 0);
  EXPECT_EQ(AutoSense(kSerial), 0);
  EXPECT_EQ(frames_sent().size(), 12u);
  EXPECT_EQ(platform::os::now_ms() - start, 4u * 300) << "auto sense waits before each receive";
}

TEST_F(CommandsTest, RefusedAnswersFailTheirTests) {
  EXPECT_EQ(ReadEepromWord(kSerial, 100), -1) << "no such word: the controller refuses";
  EXPECT_EQ(WriteEepromWord(kSerial, 100, 1), 0);
}

TEST_F(CommandsTest, UsbPanelCarriesTheSameFrames) {
  ASSERT_EQ(WriteEepromWord(0, 61, 0x54), 1);
  EXPECT_EQ(ReadEepromWord(0, 61), 0x54);
  EXPECT_EQ(reports_sent("res1").front(), "05 0A 01 53 50 33 44 30 30 35 34 0D");
}

TEST_F(CommandsTest, ReadEepromWordBeyondThePanelCountAnswersOne) {
  EXPECT_EQ(ReadEepromWord(2, 0), 1);
  EXPECT_TRUE(frames_sent().empty());
}

// The transfers' form tells a panel that is not there from one that does not
// answer; a USB panel gone from the bus while the library still lists it is
// not there, where ReadEepromWord answers 1 as for a word of value 1.
TEST_F(CommandsTest, PanelWordExchangesTellAMissingPanelFromASilentOne) {
  EXPECT_EQ(ReadPanelWord(2, 0), std::nullopt);
  EXPECT_EQ(WritePanelWord(2, 0, 7), std::nullopt);
  change_controller("res2", [](nlohmann::json& c) { c["answers"] = false; });
  EXPECT_EQ(ReadPanelWord(kSerial, 5), -1);
  EXPECT_EQ(WritePanelWord(kSerial, 5, 7), 0);
  ASSERT_TRUE(sim::hardware::unplug("res1"));
  ASSERT_EQ(GetTouchPanels(), 2) << "still listed";
  EXPECT_EQ(ReadPanelWord(0, 5), std::nullopt);
  EXPECT_EQ(WritePanelWord(0, 5, 7), std::nullopt);
  EXPECT_EQ(ReadEepromWord(0, 5), 1);
}

}  // namespace
