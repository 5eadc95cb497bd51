/*
 * Checks how the library reads a controller's firmware text and XML ids, measured in simulated
 * time. Each read costs 500 ms, which elapsed_ms reports. Class 1 firmware answers through feature
 * report 0xF4, and other classes answer through indexed string 129. mark() starts a new window of
 * events and elapsed time before the second controller is read.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include <sim/hardware.h>

#include "caplib/caplib.h"
#include "caplib_machine.h"

namespace caplib_test {
namespace {

using Identity = CaplibMachine;

// The text stays empty until GetCurrFWID reads it, which takes 500 ms. GetPCTFW returns the 13
// characters it copies.
TEST_F(Identity, FirmwareTextAfterHalfASecond) {
  start(json::array({pct(0x30120183)}));
  EXPECT_STREQ(GetFWID(0), "");
  EXPECT_EQ(GetCurrFWID(0), 1);
  EXPECT_EQ(elapsed_ms(), 500u);
  EXPECT_STREQ(GetFWID(0), "S3.0.12(r387)");
  std::array<char, 16> buffer{};
  EXPECT_EQ(GetPCTFW(0, buffer.data()), 13);
  EXPECT_STREQ(buffer.data(), "S3.0.12(r387)");
  EXPECT_EQ(events("get_feature", "pct1"), std::vector<std::string>{frame({0xF2, 0x83, 0x01, 0x12, 0x30}, 16)});

  // The revision read clears the text.
  EXPECT_EQ(GetCurrFWRev(0), 387);
  EXPECT_STREQ(GetFWID(0), "");
}

// The second controller's report carries a different signature, so its ids stay 0 and the read is
// not repeated.
TEST_F(Identity, XmlIdsOfClass1ComeFromReportF4WithItsSignature) {
  start(json::array({pct(0x30120183, json{"vendor"}, {{"xml_id1", 0x0102}, {"xml_id2", 0x0304}}),
                     pct(0x30120183, json{"vendor"}, {{"xml_id1", 7}, {"xml_signature", 0x1550}})}));
  EXPECT_EQ(GetCurrXMLID(0), 1);
  EXPECT_EQ(GetXMLID1(0), 0x0102);
  EXPECT_EQ(GetXMLID2(0), 0x0304);
  EXPECT_EQ(elapsed_ms(), 500u);

  mark();
  EXPECT_EQ(GetCurrXMLID(1), 0);
  EXPECT_EQ(GetXMLID1(1), 0);
  EXPECT_EQ(events("get_feature", "pct2").size(), 1u);  // no retry after a wrong signature
}

// A read that returns all-zero ids is repeated, up to five reads in all. Two blank reads followed
// by a good one make three reads. Ten blank reads stop at five and still succeed, with zeros.
TEST_F(Identity, XmlIdsAreRetriedWhileBlank) {
  start(json::array({pct(0x30120183, json{"vendor"}, {{"xml_id1", 9}, {"blank_xml_reads", 2}}),
                     pct(0x30120183, json{"vendor"}, {{"blank_xml_reads", 10}})}));
  EXPECT_EQ(GetCurrXMLID(0), 1);
  EXPECT_EQ(GetXMLID1(0), 9);
  EXPECT_EQ(events("get_feature", "pct1").size(), 3u);
  EXPECT_EQ(elapsed_ms(), 500u + 2 * 500);

  mark();
  EXPECT_EQ(GetCurrXMLID(1), 1);  // the last read worked, though it gave zeros
  EXPECT_EQ(events("get_feature", "pct2").size(), 5u);
  EXPECT_EQ(elapsed_ms(), 500u + 4 * 500);
}

TEST_F(Identity, XmlIdsOfOtherClassesComeFromString129) {
  start(json::array({pct(0x20008188, json{"vendor"}, {{"xml_id1", 0xABCD}, {"xml_id2", 0x0042}})}));
  EXPECT_EQ(GetCurrXMLID(0), 1);
  EXPECT_EQ(GetXMLID1(0), 0xABCD);
  EXPECT_EQ(GetXMLID2(0), 0x0042);
  EXPECT_EQ(events("indexed_string", "pct1"), std::vector<std::string>{"129 58 00 4D 00 CD AB 42 00"});
}

// The next five requests fail, so all five tries fail, taking the same 2500 ms as five reads.
TEST_F(Identity, XmlIdsFailWhenStringReadsFail) {
  start(json::array({pct(0x20008188, json{"vendor"}, {{"xml_id1", 1}})}));
  std::string reason;
  ASSERT_TRUE(sim::hardware::set_fault("pct1", "fail-next=5", reason)) << reason;
  EXPECT_EQ(GetCurrXMLID(0), 0);
  EXPECT_EQ(GetXMLID1(0), 0);
  EXPECT_EQ(elapsed_ms(), 500u + 4 * 500);
}

}  // namespace
}  // namespace caplib_test
