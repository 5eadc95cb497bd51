// Paints follow Windows' rules on native windows as on the other backends:
// owner drawing and custom painting go through the canvas, a window's
// handler runs only when that window is due, idle pumps paint nothing, and
// the thumb the user holds stays where the user holds it.
#include "win32_fixture.h"

#include <gdiplus.h>

#include <filesystem>

namespace {

using namespace win32_test;
using ui::win32::PaintCount;

// Builds a COLORREF from the colour's components, so printed pixels compare directly with the
// colours the fixture paints.
COLORREF Ref(ui::Color c) { return RGB(ui::RedOf(c), ui::GreenOf(c), ui::BlueOf(c)); }

// A pixel of what the window shows when it is asked to print its client area.
COLORREF PrintedPixel(HWND hwnd, POINT at) {
  RECT r{};
  GetClientRect(hwnd, &r);
  HDC dc = CreateCompatibleDC(nullptr);
  // The bitmap is 32 bits per pixel and sized to the client rect. It must be selected into the
  // memory DC for the print to land in it.
  HBITMAP bitmap = CreateBitmap(r.right, r.bottom, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // WM_PRINTCLIENT draws the client area into the given DC. The PaintCount check that follows
  // shows that this does not count as a paint.
  SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  const COLORREF pixel = GetPixel(dc, at.x, at.y);
  // The old object is put back before the bitmap is deleted, because GDI does not delete a bitmap
  // that is still selected into a DC.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixel;
}

TEST_F(Win32Test, OwnerDrawnButtonsAndPaintedWindowsDrawThroughTheCanvas) {
  const struct {
    int id;
    ui::Color color;
  } cases[] = {{IDC_OWNER_DRAWN, kOwnerFace}, {IDC_CANVAS, kCanvasFill}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    ui::Window& window = *page.GetDlgItem(c.id);
    const int paints = PaintCount(window);
    EXPECT_GE(paints, 1) << "painted when it was shown";
    // Pixel (3,3) lies inside the control, clear of its edge.
    EXPECT_EQ(PrintedPixel(Native(c.id), {3, 3}), Ref(c.color));
    EXPECT_EQ(PaintCount(window), paints) << "printing again shows the last drawing";
    // Invalidate(true) followed by Settle must run the handler exactly once more.
    window.Invalidate(true);
    Settle();
    EXPECT_EQ(PaintCount(window), paints + 1);
  }
}

TEST_F(Win32Test, AListRowTakesTheColoursThePagesCustomDrawGives) {
  HWND list = Native(IDC_LIST);
  RECT cell{};
  // On input to LVM_GETSUBITEMRECT, top holds the subitem index and left the rectangle kind. The
  // message overwrites the rect with its result.
  cell.top = 1;  // the second column
  cell.left = LVIR_BOUNDS;
  // wParam 2 is the third row, which ColouredList paints kOwnerFace.
  SendMessageW(list, LVM_GETSUBITEMRECT, 2, reinterpret_cast<LPARAM>(&cell));
  // The sample is 3 px in from the cell's right edge and 2 px below its top, inside the cell.
  EXPECT_EQ(PrintedPixel(list, {cell.right - 3, cell.top + 2}), Ref(kOwnerFace));
  SendMessageW(list, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&cell));
  // Row 1 gets no custom colour, so its pixel must differ.
  EXPECT_NE(PrintedPixel(list, {cell.right - 3, cell.top + 2}), Ref(kOwnerFace));
}

TEST_F(Win32Test, IdlePumpsPaintNothingAndAChildsRepaintLeavesThePage) {
  auto counts = [&] {
    // Index 0 holds the page and the children follow in Children() order, so before[1] is the
    // first child's count.
    std::vector<int> all{PaintCount(page)};
    for (ui::Window* child : page.Children()) all.push_back(PaintCount(*child));
    return all;
  };
  const auto before = counts();
  const int custom_draws = page.custom_draws;
  Settle();
  // Two pumps with nothing due must leave every count unchanged.
  Settle();
  EXPECT_EQ(counts(), before);
  EXPECT_EQ(page.custom_draws, custom_draws);

  // Setters that change nothing invalidate nothing.
  auto& text = *page.GetDlgItem(IDC_TEXT);
  // Each of these setters writes the value the control already holds.
  text.SetWindowText(text.GetWindowText());
  auto& slider = page.Item<ui::Slider>(IDC_SLIDER);
  slider.SetRange(slider.GetRangeMin(), slider.GetRangeMax());
  slider.SetPos(slider.GetPos());
  page.GetDlgItem(IDC_PUSH)->EnableWindow(true);
  Settle();
  EXPECT_EQ(counts(), before);
  EXPECT_EQ(page.custom_draws, custom_draws);

  text.SetWindowText(L"Changed");
  Settle();
  // Only the changed control repaints, and it does so once.
  EXPECT_EQ(PaintCount(text), before[1] + 1);
  EXPECT_EQ(PaintCount(page), before[0]) << "a child's repaint does not run the page's paint";
}

TEST_F(Win32Test, TheThumbTheUserHoldsStaysWhileThePageRefreshes) {
  auto& slider = page.Item<ui::Slider>(IDC_SLIDER);
  slider.SetRange(0, 100);
  slider.SetPos(40);
  Settle();
  HWND native = Native(IDC_SLIDER);
  RECT thumb{};
  SendMessageW(native, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  // This is the middle of the thumb rect in slider client coordinates, so the button-down lands on
  // the thumb.
  const POINT from{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
  const int draws = page.custom_draws;
  PostMessageW(native, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
  // There are six moves of 10 px each. After each one the page resets the position to 40 while the
  // button is held, and the thumb must keep the dragged position.
  for (int dx = 10; dx <= 60; dx += 10) {
    PostMessageW(native, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x + dx, from.y));
    Settle();
    slider.SetPos(40);  // the page refreshes from its stored value while the thumb is held
    Settle();
  }
  const int dragged = slider.GetPos();
  EXPECT_GT(dragged, 40);
  EXPECT_EQ(SendMessageW(native, TBM_GETPOS, 0, 0), dragged);
  EXPECT_GT(page.custom_draws, draws) << "the page hears of every redraw while dragged";
  PostMessageW(native, WM_LBUTTONUP, 0, MAKELPARAM(from.x + 60, from.y));
  Settle();
  // 511 is IDC_SLIDER in the fixture's Ids. A single notification arrives after the release,
  // carrying the dragged position.
  EXPECT_EQ(page.Take(), (std::vector<std::string>{"notify 511 -16 pos " + std::to_string(dragged)}));
  EXPECT_FALSE(slider.IsTracking());

  // Keys step as the layer's slider does, each stroke ending in a release.
  slider.SetPos(50);
  Settle();
  EXPECT_EQ(SendMessageW(native, TBM_GETPOS, 0, 0), 50);
  // VK_RIGHT steps by one, from 50 to 51. VK_NEXT steps by a page, from 51 to 71 in this 0–100
  // range, as the expected log shows.
  Key(native, VK_RIGHT);
  Key(native, VK_NEXT);
  EXPECT_EQ(page.Take(), (std::vector<std::string>{"notify 511 -16 pos 51", "notify 511 -16 pos 71"}));
}

// The saved picture, read back by the system's own PNG reader.
class SavedPicture {
 public:
  explicit SavedPicture(const std::filesystem::path& file) {
    Gdiplus::GdiplusStartupInput input;
    // GDI+ must be started before any bitmap is made. The token ties the later shutdown to this
    // start.
    Gdiplus::GdiplusStartup(&token_, &input, nullptr);
    // If the file cannot be read, bitmap_ stays null, which Read reports as false.
    Gdiplus::DllExports::GdipCreateBitmapFromFile(file.wstring().c_str(), &bitmap_);
  }
  ~SavedPicture() {
    // The image is disposed of before GDI+ shuts down.
    if (bitmap_) Gdiplus::DllExports::GdipDisposeImage(bitmap_);
    Gdiplus::GdiplusShutdown(token_);
  }
  bool Read() const { return bitmap_; }
  SIZE Size() const {
    UINT cx = 0, cy = 0;
    Gdiplus::DllExports::GdipGetImageWidth(bitmap_, &cx);
    Gdiplus::DllExports::GdipGetImageHeight(bitmap_, &cy);
    return {static_cast<LONG>(cx), static_cast<LONG>(cy)};
  }
  COLORREF Pixel(int x, int y) const {
    Gdiplus::ARGB argb = 0;
    Gdiplus::DllExports::GdipBitmapGetPixel(bitmap_, x, y, &argb);
    // The alpha byte is dropped. Red, green and blue sit in bits 16–23, 8–15 and 0–7.
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
  }

 private:
  ULONG_PTR token_ = 0;
  Gdiplus::GpBitmap* bitmap_ = nullptr;
};

TEST_F(Win32Test, AWindowIsSavedWithItsFrameAndControls) {
  const auto file = std::filesystem::temp_directory_path() / "velmora_window_test.png";
  ASSERT_TRUE(ui::win32::SaveWindowPng(page, file));
  {
    SavedPicture picture(file);
    ASSERT_TRUE(picture.Read());
    RECT frame{};
    GetWindowRect(Native(), &frame);
    EXPECT_EQ(picture.Size().cx, frame.right - frame.left);
    EXPECT_EQ(picture.Size().cy, frame.bottom - frame.top);
    POINT client{0, 0};
    ClientToScreen(Native(), &client);
    for (const auto& [id, color] : {std::pair{IDC_CANVAS, kCanvasFill}, std::pair{IDC_OWNER_DRAWN, kOwnerFace}}) {
      const ui::Rect r = page.GetDlgItem(id)->RectInParent();
      // The picture starts at the frame's top-left corner, so a control point is offset by the
      // client area's place in the frame plus the control's place in the client. For example, with
      // the client 8 px right of the frame and a control at left 10, x = 8 + 10 + 3 = 21.
      EXPECT_EQ(picture.Pixel(client.x - frame.left + r.left + 3, client.y - frame.top + r.top + 3), Ref(color)) << id;
    }
  }
  ui::Window& canvas = *page.GetDlgItem(IDC_CANVAS);
  ASSERT_TRUE(ui::win32::SaveWindowPng(canvas, file));
  {
    SavedPicture picture(file);
    ASSERT_TRUE(picture.Read());
    // Saving a child captures only its client area, so the picture is as wide as its client rect.
    EXPECT_EQ(picture.Size().cx, canvas.GetClientRect().right);
    EXPECT_EQ(picture.Pixel(0, 0), Ref(kCanvasFill));
  }
  // The file is removed only after both scopes have ended, so no picture still holds it open.
  std::filesystem::remove(file);
}

}  // namespace
