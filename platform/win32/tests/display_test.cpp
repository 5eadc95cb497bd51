/*
 * Checks the display wrappers against the monitors the machine really has: each monitor's name,
 * rectangle and orientation, exactly one primary, and screen sizes no smaller than the primary's.
 * The DPI test switches the thread's awareness through SetThreadDpiAwarenessContext and reads the
 * primary monitor in both modes. It calls the wrappers while the thread is still unaware, then
 * restores the old context before asserting. The double-click tests read the current values first,
 * so they can set them back after changing them; while they run they change settings of the whole
 * system.
 */
#include "platform/display.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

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
    // Every monitor is expected unrotated, with orientation 0.
    EXPECT_EQ(display::orientation(m.device_name), 0);
    // The bool adds 1 for each primary; exactly one must be found.
    primaries += m.primary;
  }
  EXPECT_EQ(primaries, 1);
  const auto primary = display::primary_screen_size();
  const auto virtual_size = display::virtual_screen_size();
  EXPECT_GT(primary.width, 0);
  // The virtual screen spans every monitor, so it is at least as large as the primary.
  EXPECT_GE(virtual_size.width, primary.width);
  EXPECT_GE(virtual_size.height, primary.height);
}

// The areas sent to the filter driver come from these rectangles: they are
// physical pixels even in a thread that is not DPI aware, which the system
// would give scaled ones.
TEST(Win32Display, MonitorRectanglesArePhysicalPixelsInAThreadThatIsNotDpiAware) {
  using SetAwareness = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);
  // The function is looked up at run time, so the test binary still loads on systems without it
  // and skips there.
  const auto set = reinterpret_cast<SetAwareness>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetThreadDpiAwarenessContext")));
  if (!set) GTEST_SKIP() << "this system has no per-thread DPI awareness";
  const auto rect_of_primary = [] {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // The primary monitor has its top-left corner at (0,0), so this point selects it; the flag
    // falls back to the primary as well.
    GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcMonitor;
  };
  // The previous context is kept so it can be restored after all the readings.
  const DPI_AWARENESS_CONTEXT before = set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  const RECT physical = rect_of_primary();
  set(DPI_AWARENESS_CONTEXT_UNAWARE);
  const RECT scaled = rect_of_primary();
  // The wrappers are called while the thread is still unaware, which is the case this test is
  // about.
  const auto monitors = display::monitors();
  const auto screen = display::primary_screen_size();
  set(before);
  // Equal corners mean no scaling, and the comparison would prove nothing; at 144 dpi, for
  // example, a 1920 by 1080 display appears to an unaware thread as 1280 by 720 (1920 × 96 / 144).
  if (scaled.right == physical.right && scaled.bottom == physical.bottom)
    GTEST_SKIP() << "the display runs at 96 pixels per inch here: scaled and physical rectangles are the same";
  const auto primary = std::find_if(monitors.begin(), monitors.end(), [](const auto& m) { return m.primary; });
  ASSERT_NE(primary, monitors.end());
  EXPECT_EQ(primary->rect.right, physical.right);
  EXPECT_EQ(primary->rect.bottom, physical.bottom);
  // The primary screen size must be the physical width and height, not the scaled ones.
  EXPECT_EQ(screen.width, physical.right - physical.left);
  EXPECT_EQ(screen.height, physical.bottom - physical.top);
}

TEST(Win32Display, AdaptersListTheirMonitors) {
  const auto attached = display::attached_monitors();
  ASSERT_FALSE(attached.empty());
  for (const auto& m : attached) EXPECT_TRUE(m.device_name.starts_with("\\\\.\\DISPLAY")) << m.device_name;
  // An unknown device name gives nullopt, kept apart from the 0 of an unrotated monitor.
  EXPECT_EQ(display::orientation("\\\\.\\NOSUCHDISPLAY"), std::nullopt);
}

TEST(Win32Display, DoubleClickSettingsAreReadable) {
  EXPECT_GT(display::double_click_time(), 0u);
  EXPECT_GT(display::double_click_width(), 0u);
  EXPECT_GT(display::double_click_height(), 0u);
}

TEST(Win32Display, DoubleClickTimeAndSizeChangeAndComeBack) {
  // The original values are read first, so the last steps can set them back.
  const auto time = display::double_click_time();
  const auto width = display::double_click_width(), height = display::double_click_height();
  // For example, a time of 500 is raised to 600 and must read back as 600.
  ASSERT_TRUE(display::set_double_click_time(time + 100));
  EXPECT_EQ(display::double_click_time(), time + 100);
  ASSERT_TRUE(display::set_double_click_size(width + 3, height + 5));
  EXPECT_EQ(display::double_click_width(), width + 3);
  EXPECT_EQ(display::double_click_height(), height + 5);
  // The originals are written back so that other tests and programs find the settings as they
  // were.
  ASSERT_TRUE(display::set_double_click_time(time));
  ASSERT_TRUE(display::set_double_click_size(width, height));
  EXPECT_EQ(display::double_click_time(), time);
  EXPECT_EQ(display::double_click_width(), width);
}

TEST(Win32Display, VendorLibrariesAreReportedAbsent) {
  // Neither vendor library is expected on the test machine.
  EXPECT_FALSE(display::vendor_a_present());
  EXPECT_FALSE(display::vendor_b_present());
}

}  // namespace
