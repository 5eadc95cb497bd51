/*
 * Draws the 25-point calibration mesh from CurrentWords, which is read as 25 x,y pairs scaled to
 * 12 bits. Each point gets a small circle and its index as a label, and neighbouring points are
 * joined along rows and columns. OnPaint works out the frame from the dialog's size, leaving room
 * for the OK button below.
 */
#include "CDrawDlg.h"

#include <string>

#include "TouchWords.h"

namespace {
constexpr int kMargin = 5;
constexpr int kMeshSide = 5;
constexpr int kPoints = kMeshSide * kMeshSide;
constexpr int kScaleBits = 12;  // word values span 0..4095
constexpr int kRadius = 3;
constexpr int kLabelRight = 9;
constexpr int kLabelLeft = -10;
constexpr int kLabelAbove = -10;
constexpr ui::Color kLabelColor = ui::Rgb(255, 0, 0);
constexpr ui::Pen kMeshPen{ui::Rgb(0, 0, 255), 1};

// Labels of the right-hand column stand left of their circles; the bottom row's stand above.
ui::Point LabelAt(int i, ui::Point corner) {
  const bool right_column = i % kMeshSide == kMeshSide - 1;
  const bool bottom_row = i >= kPoints - kMeshSide;
  return {corner.x + (right_column ? kLabelLeft : kLabelRight), corner.y + (bottom_row ? kLabelAbove : 0)};
}
}  // namespace

void DrawCalibrationGrid(ui::Canvas& canvas, const ui::Rect& frame, std::span<const std::int32_t> words) {
  canvas.Rectangle(frame);
  // The scale uses the frame's right edge minus the margin, not the frame's width. For example,
  // with frame.right 405, w is 400, and a word value of 2048 gives (2048 * 400) >> 12 = 200,
  // placed at x 205.
  const long long w = frame.right - kMargin;
  const long long h = frame.bottom - kMargin;
  ui::Point centres[kPoints];
  canvas.SetTextColor(kLabelColor);
  for (int i = 0; i < kPoints; ++i) {
    // words must hold at least 50 values, since point i reads entries 2i and 2i+1.
    const long long x = words[2 * i];
    const long long y = words[2 * i + 1];
    centres[i] = {kMargin + static_cast<int>((x * w) >> kScaleBits), kMargin + static_cast<int>((y * h) >> kScaleBits)};
    const ui::Point corner{centres[i].x - kRadius, centres[i].y - kRadius};
    canvas.TextOut(LabelAt(i, corner), std::to_wstring(i));
    canvas.Ellipse({corner.x, corner.y, corner.x + 2 * kRadius, corner.y + 2 * kRadius});
  }
  canvas.SetPen(kMeshPen);
  for (int i = 0; i < kPoints; ++i) {
    // Each point is joined to its right-hand neighbour, except in the last column, and to the
    // point below it, except in the bottom row. Each mesh line is therefore drawn only once.
    if (i % kMeshSide < kMeshSide - 1) canvas.MoveTo(centres[i]), canvas.LineTo(centres[i + 1]);
    if (i < kPoints - kMeshSide) canvas.MoveTo(centres[i]), canvas.LineTo(centres[i + kMeshSide]);
  }
}

void CDrawDlg::OnPaint(ui::Canvas& canvas) {
  const ui::Rect window = GetWindowRect();
  const int ok_height = GetDlgItem(IDOK)->GetWindowRect().Height();
  // The frame's bottom leaves room for the OK button plus 40 pixels, and its right side leaves 10
  // pixels.
  const ui::Rect frame{kMargin, kMargin, window.Width() - 10, window.Height() - ok_height - 40};
  DrawCalibrationGrid(canvas, frame, CurrentWords);
}
