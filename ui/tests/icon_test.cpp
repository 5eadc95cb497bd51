// Window icons and the minimised state: what a minimised dialog paints, and
// the messages an icon-drawing main window answers.
#include <cstdlib>
#include <thread>

#include "fixture.h"
#include "ui/dialog.h"

namespace {

using namespace ui;
using ui_test::HeadlessTest;
using headless::DrawOp;

// Builds a square bitmap of size by size pixels, all set to argb. The size is widened to
// std::size_t before the multiply, so the pixel count is computed in the vector's size type. The
// last field is the resource id that drawing records report as bitmap_id, for example 128 for the
// main window's icon.
Bitmap SolidIcon(int size, std::uint32_t argb, int resource_id) {
  return {size, size, std::vector<std::uint32_t>(static_cast<std::size_t>(size) * size, argb), {}, resource_id};
}

// A main window in the usual shape: its icon centred while minimised, the
// icon as its drag image.
class MainWindow : public Dialog {
 public:
  MainWindow() : Dialog(ui_test::IDD_ALL_CONTROLS) {}
  // Kept as a member so OnQueryDragIcon can hand out its address and a test can compare against
  // &main.icon; resource id 128 is what the minimised paint test looks for.
  Bitmap icon = SolidIcon(32, 0xFF2040A0, 128);

 protected:
  bool OnInitDialog() override {
    // The same bitmap serves as both the big (true) and the small (false) icon.
    SetIcon(icon, true);
    SetIcon(icon, false);
    return true;
  }
  void OnPaint(Canvas& canvas) override {
    // While not minimised, painting is left to Dialog. Minimised, the paint first sends
    // WM_ICONERASEBKGND with the canvas as wParam so the handler can fill the background, then
    // draws the icon.
    if (!IsIconic()) return Dialog::OnPaint(canvas);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WParam>(&canvas));
    Rect client = GetClientRect();
    // Adding 1 before halving rounds the offset up: a 100-wide client and the 32-wide icon give
    // (100-32+1)/2 = 34, leaving 34 on each side; 101 wide gives 35 on the left and 34 on the
    // right, within the test's tolerance of 1.
    canvas.DrawBitmap({(client.Width() - icon.width + 1) / 2, (client.Height() - icon.height + 1) / 2}, icon);
  }
  LResult OnQueryDragIcon() override { return reinterpret_cast<LResult>(&icon); }
};

class Minimised : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_TRUE(main.Create(nullptr)) << main.LastError();
    main.ShowWindow(true);
    PumpMessages();
  }
  // Sums the headless paint counts of all the dialog's children, so a test can see whether any
  // control repainted between two points.
  int ChildPaints() const {
    int paints = 0;
    for (const Window* child : main.Children()) paints += headless::PaintCount(*child);
    return paints;
  }
  MainWindow main;
};

TEST_F(Minimised, IconsAreKeptPerSizeAndMaySetFromAnotherThread) {
  Window plain;
  ASSERT_TRUE(plain.Create(nullptr, 0, L"plain", 0, {0, 0, 50, 50}));
  EXPECT_EQ(plain.GetIcon(true), nullptr);
  EXPECT_EQ(plain.GetIcon(false), nullptr);

  Bitmap big = SolidIcon(32, 0xFFFF0000, 1), small = SolidIcon(16, 0xFF00FF00, 2);
  // SetIcon runs on a worker thread while this thread pumps messages until the big icon is
  // visible, so the worker's call can complete before the join.
  std::thread worker([&] { plain.SetIcon(big, true); });
  while (!plain.GetIcon(true)) PumpMessages();
  worker.join();
  // Setting the small icon afterwards leaves the big one in place: each size keeps its own bitmap.
  plain.SetIcon(small, false);
  EXPECT_EQ(*plain.GetIcon(true), big);
  EXPECT_EQ(*plain.GetIcon(false), small);
}

TEST_F(Minimised, ADialogPaintsItsErasedIconAndNoChildUntilRestored) {
  int child_paints = ChildPaints();
  ASSERT_GT(child_paints, 0);
  main.SetBackground(Rgb(10, 20, 30));
  main.Minimize(true);
  EXPECT_TRUE(main.IsIconic());
  main.Item<Static>(ui_test::IDC_TEXT).SetWindowText(L"changed while minimised");
  PumpMessages();
  // Without the paint's own erase, what remains is the icon erase and the icon.
  main.Invalidate(false);
  PumpMessages();

  const auto& ops = headless::Drawing(main);
  ASSERT_EQ(ops.size(), 2u);
  Rect client = main.GetClientRect();
  EXPECT_EQ(ops[0].kind, DrawOp::Kind::FillRect);
  EXPECT_EQ(ops[0].rect, client);
  EXPECT_EQ(ops[0].color, Rgb(10, 20, 30));
  EXPECT_EQ(ops[1].kind, DrawOp::Kind::Bitmap);
  EXPECT_EQ(ops[1].bitmap_id, 128);
  // Centred within one pixel: the left and right margins, and likewise the top and bottom ones,
  // differ by at most the rounding in OnPaint.
  EXPECT_LE(std::abs(ops[1].rect.left - (client.right - ops[1].rect.right)), 1);
  EXPECT_LE(std::abs(ops[1].rect.top - (client.bottom - ops[1].rect.bottom)), 1);
  // The text change made while iconic caused no child paint.
  EXPECT_EQ(ChildPaints(), child_paints);

  main.Minimize(false);
  PumpMessages();
  EXPECT_FALSE(main.IsIconic());
  // Restored, the children paint again and the page's drawing no longer contains the icon bitmap.
  EXPECT_GT(ChildPaints(), child_paints);
  for (const DrawOp& op : headless::Drawing(main)) EXPECT_NE(op.kind, DrawOp::Kind::Bitmap);
}

TEST_F(Minimised, MinimisingShowsAWindowAndChildWindowsIgnoreIt) {
  main.ShowWindow(false);
  main.Minimize(true);
  EXPECT_TRUE(main.IsShown());
  EXPECT_TRUE(main.IsIconic());

  Window& child = main.Item<Static>(ui_test::IDC_TEXT);
  child.Minimize(true);
  EXPECT_FALSE(child.IsIconic());
  // While its dialog is minimised, the child is not paintable.
  EXPECT_FALSE(child.IsPaintable());
}

TEST_F(Minimised, DragIconQueryReachesItsHandler) {
  EXPECT_EQ(main.SendMessage(WM_QUERYDRAGICON), reinterpret_cast<LResult>(&main.icon));
  Window plain;
  ASSERT_TRUE(plain.Create(nullptr, 0, L"plain", 0, {0, 0, 40, 30}));
  // A plain Window has no drag-icon handler, so the query yields 0.
  EXPECT_EQ(plain.SendMessage(WM_QUERYDRAGICON), 0);
  EXPECT_EQ(plain.SendMessage(WM_ICONERASEBKGND, 0), 0);  // no canvas: nothing to erase
}

}  // namespace
