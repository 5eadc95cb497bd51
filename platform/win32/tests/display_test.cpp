#include "platform/display.h"

#include <gtest/gtest.h>

#include "under_wine.h"

namespace {

namespace display = platform::display;

TEST(Win32Display, MonitorsHaveNamesRectanglesAndOnePrimary) {
  const auto monitors = display::monitors();
  ASSERT_FALSE(monitors.empty());
  int primaries = 0;
  for (const auto& m : monitors) {
    EXPECT_TRUE(m.device_name.starts_with("\\\\.\\DISPLAY")) << m.device_name;
    EXPECT_GT(m.rect.right, m.rect.left);
    EXPECT_GT(m.rect.bottom, m.rect.top);
    EXPECT_EQ(display::orientation(m.device_name), 0);
    primaries += m.primary;
  }
  EXPECT_EQ(primaries, 1);
  const auto primary = display::primary_screen_size();
  const auto virtual_size = display::virtual_screen_size();
  EXPECT_GT(primary.width, 0);
  EXPECT_GE(virtual_size.width, primary.width);
  EXPECT_GE(virtual_size.height, primary.height);
}

TEST(Win32Display, AdaptersListTheirMonitors) {
  const auto attached = display::attached_monitors();
  ASSERT_FALSE(attached.empty());
  for (const auto& m : attached) EXPECT_TRUE(m.device_name.starts_with("\\\\.\\DISPLAY")) << m.device_name;
  EXPECT_EQ(display::orientation("\\\\.\\NOSUCHDISPLAY"), std::nullopt);
}

TEST(Win32Display, DoubleClickSettingsAreReadable) {
  EXPECT_GT(display::double_click_time(), 0u);
  EXPECT_GT(display::double_click_width(), 0u);
  EXPECT_GT(display::double_click_height(), 0u);
}

TEST(Win32Display, DoubleClickTimeChangesAndComesBack) {
  SKIP_UNDER_WINE("a change of the double-click time");
  const auto before = display::double_click_time();
  ASSERT_TRUE(display::set_double_click_time(before + 100));
  EXPECT_EQ(display::double_click_time(), before + 100);
  ASSERT_TRUE(display::set_double_click_time(before));
}

TEST(Win32Display, VendorLibrariesAreReportedAbsent) {
  EXPECT_FALSE(display::vendor_a_present());
  EXPECT_FALSE(display::vendor_b_present());
}

}  // namespace
