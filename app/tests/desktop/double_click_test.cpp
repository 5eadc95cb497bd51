// What both mouse pages share, on the desktop: the double-click sliders,
// which set the system's double-click time and area, and the test square that
// changes colour on each double-click inside it.
#include <QWidget>
#include <string>

#include "CDrawArea.h"
#include "desktop_fixture.h"
#include "pages/resistive_panel.h"
#include "platform/display.h"
#include "resource.h"

namespace {


constexpr unsigned ScreenColour(ui::Color c) {
  return static_cast<unsigned>(ui::RedOf(c)) << 16 | static_cast<unsigned>(ui::GreenOf(c)) << 8 | ui::BlueOf(c);
}

class DoubleClickDesktopTest : public DesktopTest, public ::testing::WithParamInterface<Family> {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // An area that gives the test square room for a pointer inside it.
    platform::display::set_double_click_size(45, 45);
    PlugAndChoose(GetParam() == Family::Pct ? Pct() : resistive_panel::Entry("usb"), 1);
    if (GetParam() == Family::Pct) ClickControl(page(), IDC_MOUSE_HID);  // digitizer HID leaves the sliders off
    ASSERT_EQ(ShownPage(), &page());
  }
  SettingsPage& page() const {
    return GetParam() == Family::Pct ? static_cast<SettingsPage&>(dlg->pct_mouse) : dlg->mouse;
  }
};

TEST_P(DoubleClickDesktopTest, SpeedAndAreaSlidersMoveByMouseAndKeysAndSetTheSystemValues) {
  const auto number = [](int position) { return std::to_wstring(position); };
  ExpectSliderWorks(page(), {"speed", IDC_SPEED_SLIDER, IDC_SPEED_EDIT, 650,
                             [] { return static_cast<int>(platform::display::double_click_time()); }, number});
  ExpectSliderWorks(page(), {"area", IDC_AREA_SLIDER, IDC_AREA_EDIT, 30,
                             [] { return static_cast<int>(platform::display::double_click_width()); }, number});
}

TEST_P(DoubleClickDesktopTest, TheTestSquareChangesColourOnEachDoubleClickInside) {
  const auto& square = *page().GetDlgItem(IDC_TEST_SQUARE);
  EXPECT_EQ(ColourAt(square), ScreenColour(CDrawArea::kBlue));
  const QPoint middle = WidgetFor(square)->rect().center();
  DoubleClick(square, middle);
  EXPECT_EQ(ColourAt(square), ScreenColour(CDrawArea::kGreen));
  DoubleClick(square, middle);
  EXPECT_EQ(ColourAt(square), ScreenColour(CDrawArea::kBlue));
}

TEST_P(DoubleClickDesktopTest, TheSystemDoubleClickTimeDecidesWhatIsADoubleClick) {
  const auto& square = *page().GetDlgItem(IDC_TEST_SQUARE);
  const QPoint middle = WidgetFor(square)->rect().center();
  struct Case {
    std::uint32_t speed_ms, apart_ms;
    bool toggles;
  };
  for (const Case& c : {Case{200, 390, false}, Case{200, 150, true}, Case{1000, 600, true}, Case{1000, 1000, false}}) {
    SCOPED_TRACE(std::to_string(c.apart_ms) + " ms apart at " + std::to_string(c.speed_ms));
    ASSERT_TRUE(platform::display::set_double_click_time(c.speed_ms));
    RunFor(2000);  // no press left to pair with
    const unsigned before = ColourAt(square);
    Click(square, middle);
    RunFor(c.apart_ms);
    Click(square, middle);
    EXPECT_EQ(ColourAt(square) != before, c.toggles);
  }
}

INSTANTIATE_TEST_SUITE_P(Families, DoubleClickDesktopTest, ::testing::Values(Family::Pct, Family::Resistive), FamilyName);

}  // namespace
