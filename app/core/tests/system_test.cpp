// System queries and text conversions.
#include <gtest/gtest.h>

#include "ResAccess.h"
#include "caplib/caplib.h"
#include "platform/registry.h"
#include "sim/events.h"
#include "velmora_test/machine_test.h"

namespace {

class SystemTest : public velmora_test::MachineTest {};

// Codes are chosen by version, platform and product type: 4.0 gives 95 or 400 depending on the
// platform, 5.2 gives 2003, and 10.0 as a server gives 2006 with ServerFlag 1. Versions not in the
// list, such as 4.3 and 7.0, give 0.
TEST_F(SystemTest, OsVersionCodes) {
  struct {
    int major, minor, platform, product;
    int code, server;
  } cases[] = {{3, 51, 2, 1, 351, 0}, {4, 0, 2, 1, 400, 0}, {4, 0, 1, 1, 95, 0}, {4, 10, 1, 1, 98, 0},
               {4, 90, 1, 1, 99, 0},  {4, 3, 1, 1, 0, 0},   {5, 0, 2, 1, 2000, 0}, {5, 2, 2, 3, 2003, 0},
               {6, 1, 2, 1, 2006, 0}, {10, 0, 2, 3, 2006, 1}, {7, 0, 2, 1, 0, 0}};
  for (const auto& c : cases) {
    auto p = profile();
    p["os"]["major"] = c.major, p["os"]["minor"] = c.minor, p["os"]["platform"] = c.platform;
    p["os"]["product_type"] = c.product;
    reinit(p);
    // ServerFlag is cleared before each case so that a flag set by an earlier case cannot make a
    // later case pass.
    ServerFlag = 0;
    EXPECT_EQ(GetOSVersionCode(), c.code) << c.major << "." << c.minor;
    EXPECT_EQ(ServerFlag, c.server) << c.major << "." << c.minor;
  }
}

TEST_F(SystemTest, OwnVersionIsTheBuildVersionInFourParts) {
  char text[20];
  ASSERT_EQ(GetOwnVersionText(text), 1);
  EXPECT_STREQ(text, "0.1.0.0");
  wchar_t wide[20];
  ASSERT_EQ(GetOwnVersionTextW(wide), 1);
  EXPECT_STREQ(wide, L"0.1.0.0");
}

TEST_F(SystemTest, HexTextSkipsNonDigits) {
  // Each non-hex character, the 'x' and '-' included, is skipped, so "0x1A-f" reads as the digits
  // 0, 1, A, F. Empty text gives 0.
  EXPECT_EQ(HexTextToNumber("0x1A-f"), 0x1AFu);
  EXPECT_EQ(HexTextToNumberW(L"zz01C8"), 0x1C8u);
  EXPECT_EQ(HexTextToNumber(""), 0u);
}

TEST_F(SystemTest, AllPenDisplayAssignmentsAreCheckedForEveryPctController) {
  constexpr const char* kDigimon = "SOFTWARE\\Microsoft\\Wisp\\Pen\\Digimon";
  ASSERT_EQ(platform::registry::create_key(kDigimon), platform::registry::Status::Ok);
  InitialPCTReslib(1, 1);
  ASSERT_EQ(GetPCTTouchPanels(), 2);
  // Each controller's parameters are read first, so the check has data for both controllers.
  for (int k = 0; k < 2; ++k) ASSERT_EQ(GetCurrAllParamasFlash(k), 1);
  const auto since = sim::last_event_seq();
  CheckAllDigimonReg();
  std::size_t written = 0;
  // Only registry events from after the check started are counted, so writes made while setting up
  // are ignored.
  for (const auto& e : sim::events_since(since, "registry"))
    if (e.payload.rfind("set 20-", 0) == 0) ++written;
  EXPECT_EQ(written, 2u) << "one assignment per PCT controller's digitizer";
}

}  // namespace
