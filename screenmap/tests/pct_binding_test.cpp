// A touch on a PCT panel binds it to the display shown: caplib keeps the
// display in the registry and the controller's flash and tells the filter driver.
#include <gmock/gmock.h>

#include "caplib/caplib.h"
#include "screenmap_fixture.h"
#include "sim/touch.h"

namespace {

// pct1, with the default collections, is controller index 0; pct2, with digitizer, configuration,
// mouse and pen, is index 1; both are set up before each test and, as the checks show, store
// display 0 until a touch binds them.
class PctBindingTest : public ScreenMapTest {
 protected:
  void SetUp() override {
    ScreenMapTest::SetUp();
    SetDisplays(kThreeDisplays);
    plug(Pct());
    plug(Pct({"digitizer", "configuration", "mouse", "pen"}));
    SetUpPctControllers();
  }
};

// The window counts displays from 1 while the binding stores them from 0: display 2 gives 1 to the
// filter driver and to the flash and registry of controller 1.
TEST_F(PctBindingTest, ATouchWhileDisplayTwoIsShownBindsThatPanelToDisplayIndexOne) {
  ASSERT_EQ(StartTool(), std::nullopt);
  RunFor(4000);
  ASSERT_EQ(Window().CurrentDisplay(), 2);
  Touch("pct2");

  EXPECT_FALSE(WindowShown());
  EXPECT_EQ(FilterDisplayNumber("pct2"), 1);
  EXPECT_EQ(StoredPctDisplay(1, true), 1);
  EXPECT_EQ(StoredPctDisplay(1, false), 1);
  EXPECT_EQ(StoredPctDisplay(0, true), 0) << "the other panel keeps its display";
}

TEST_F(PctBindingTest, AfterTheWalkReturnsToTheFirstDisplayATouchRebindsToIt) {
  ASSERT_EQ(StartTool(), std::nullopt);
  // Eight seconds reach display 3, stored as 2; the second run needs twelve seconds (three
  // displays of four seconds each) to wrap back to display 1, stored as 0.
  RunFor(8000);
  ASSERT_EQ(Window().CurrentDisplay(), 3);
  Touch("pct2");
  EXPECT_EQ(StoredPctDisplay(1, true), 2);

  ASSERT_EQ(StartTool(), std::nullopt);
  RunFor(12000);
  ASSERT_EQ(Window().CurrentDisplay(), 1);
  Touch("pct2");
  EXPECT_FALSE(WindowShown());
  EXPECT_EQ(FilterDisplayNumber("pct2"), 0);
  EXPECT_EQ(StoredPctDisplay(1, true), 0);
}

TEST_F(PctBindingTest, OnlyTheFirstTouchBinds) {
  ASSERT_EQ(StartTool(), std::nullopt);
  RunFor(8000);
  std::string reason;
  // Both touches are injected back to back without running the clock between them; only pct1's
  // binds, to display 3 as 2, while pct2 reaches the filter driver with nothing and keeps 0 in its
  // registry.
  ASSERT_TRUE(sim::touch("pct1", reason));
  ASSERT_TRUE(sim::touch("pct2", reason));
  RunFor(100);

  EXPECT_FALSE(WindowShown());
  EXPECT_EQ(FilterDisplayNumber("pct1"), 2);
  EXPECT_EQ(FilterDisplayNumber("pct2"), std::nullopt);
  EXPECT_EQ(StoredPctDisplay(1, false), 0);
}

// A controller that no program has set up yet gets its parameter set first.
class FreshPctBindingTest : public ScreenMapTest {
 protected:
  void SetUp() override {
    ScreenMapTest::SetUp();
    SetDisplays(kThreeDisplays);
    plug(Pct());
  }
};

// Without SetUpPctControllers the panel has no stored parameter set, yet binding to display 2
// still stores 1 in flash and registry.
TEST_F(FreshPctBindingTest, AControllerNeverSetUpIsBoundToo) {
  ASSERT_EQ(StartTool(), std::nullopt);
  RunFor(4000);
  ASSERT_EQ(Window().CurrentDisplay(), 2);
  Touch("pct1");

  EXPECT_FALSE(WindowShown());
  EXPECT_EQ(FilterDisplayNumber("pct1"), 1);
  EXPECT_EQ(StoredPctDisplay(0, true), 1);
  EXPECT_EQ(StoredPctDisplay(0, false), 1);
}

}  // namespace
