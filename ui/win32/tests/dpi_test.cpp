// Per-monitor DPI: point fonts and dialog units at the display's DPI, and a
// window that moves to a monitor of another DPI scaled to it.
#include <cstdlib>

#include "win32_fixture.h"

namespace {

using namespace win32_test;

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

LONG FontHeightOf(HWND control) {
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font.lfHeight;
}

// The run at 150 % scaling names its DPI, so that it cannot pass at 96.
TEST_F(Win32Test, PointFontsAreSizedAtTheDisplaysDpi) {
  if (const char* expected = std::getenv("VELMORA_EXPECT_DPI")) {
    ASSERT_EQ(ScreenDpi(), std::atoi(expected));
  }
  EXPECT_EQ(FontHeightOf(Native(IDC_PUSH)), -MulDiv(8, ScreenDpi(), 72)) << "the template's 8-point font";
}

TEST_F(Win32Test, AWindowMovedToAMonitorOfAnotherDpiIsScaledToIt) {
  const int dpi = ScreenDpi(), moved = dpi * 3 / 2;
  const ui::Rect before = page.GetDlgItem(IDC_EDIT)->RectInParent();
  RECT frame{};
  GetWindowRect(Native(), &frame);
  POINT client_origin{0, 0};
  ClientToScreen(Native(), &client_origin);
  const RECT suggested{frame.left, frame.top, frame.left + (frame.right - frame.left) * 3 / 2,
                       frame.top + (frame.bottom - frame.top) * 3 / 2};
  SendMessageW(Native(), WM_DPICHANGED, MAKEWPARAM(moved, moved), reinterpret_cast<LPARAM>(&suggested));
  Settle();
  const ui::Rect after = page.GetDlgItem(IDC_EDIT)->RectInParent();
  EXPECT_EQ(after.left, MulDiv(before.left, moved, dpi));
  EXPECT_EQ(after.top, MulDiv(before.top, moved, dpi));
  EXPECT_EQ(after.right, MulDiv(before.right, moved, dpi));
  EXPECT_EQ(after.bottom, MulDiv(before.bottom, moved, dpi));
  EXPECT_EQ(FontHeightOf(Native(IDC_EDIT)), -MulDiv(8, moved, 72));
  // The client area keeps its place in the suggested frame, its margins scaled.
  POINT moved_origin{0, 0};
  ClientToScreen(Native(), &moved_origin);
  EXPECT_EQ(moved_origin.x, suggested.left + MulDiv(client_origin.x - frame.left, moved, dpi));
  EXPECT_EQ(moved_origin.y, suggested.top + MulDiv(client_origin.y - frame.top, moved, dpi));
  RECT client{};
  GetClientRect(Native(), &client);
  EXPECT_EQ(page.GetClientRect().Width(), client.right) << "the layer follows";

  // And back, for the cases that follow in this process.
  GetWindowRect(Native(), &frame);
  SendMessageW(Native(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&frame));
  Settle();
  EXPECT_EQ(FontHeightOf(Native(IDC_EDIT)), -MulDiv(8, dpi, 72));
}

}  // namespace
