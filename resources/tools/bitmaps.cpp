// Display badges and split-layout pictures.
#include <QRect>

#include "artwork.h"
#include "text.h"

namespace resgen {
namespace {

const QColor kFace(192, 192, 192);
const QColor kShadow(128, 128, 128);
const QColor kNavy(0, 0, 128);

// Outline drawn on the pixels just inside the rectangle's edge.
void Frame(QPainter& p, const QRect& r, const QColor& colour) {
  p.setPen(colour);
  p.setBrush(Qt::NoBrush);
  // drawRect with a one-pixel pen reaches one pixel past the right and bottom, so shrinking by one
  // keeps the outline inside r.
  p.drawRect(r.adjusted(0, 0, -1, -1));
}

}  // namespace

QImage DisplayBadge(int digit) {
  QImage image(40, 25, QImage::Format_RGB32);
  image.fill(kFace);
  QPainter p(&image);
  // The box covers x 4..34 and y 2..21. Its shadow, offset by 2, ends at x 36 and y 23, still
  // inside 40 × 25.
  const QRect box(4, 2, 31, 20);
  p.fillRect(box.translated(2, 2), kShadow);
  p.fillRect(box, Qt::white);
  Frame(p, box, kNavy);
  // A second frame one pixel further in gives a two-pixel navy border.
  Frame(p, box.adjusted(1, 1, -1, -1), kNavy);
  p.setRenderHint(QPainter::TextAntialiasing);
  DrawCentredText(p, box, QString::number(digit), 16, kNavy);
  return image;
}

QImage SplitPicture(Split split, int parts) {
  constexpr int kW = 64, kH = 48;
  QImage image(kW, kH, QImage::Format_RGB32);
  image.fill(kNavy);
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing);
  // Columns puts the parts side by side and Rows stacks them. Grid ignores parts and always makes
  // 2 × 2.
  const int columns = split == Split::Rows ? 1 : (split == Split::Grid ? 2 : parts);
  const int rows = split == Split::Columns ? 1 : (split == Split::Grid ? 2 : parts);
  // Digits take three fifths of the smaller cell side. With 4 columns that is min(16, 48) × 3 / 5
  // = 9; the max below keeps at least 9.
  const int digit_size = std::min(kW / columns, kH / rows) * 3 / 5;
  int number = 1;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      // Edges come from integer division of the full size, so cells tile without gaps. For 3
      // columns they span x 0..20, 21..41 and 42..63.
      const QRect part(QPoint(kW * column / columns, kH * row / rows),
                       QPoint(kW * (column + 1) / columns - 1, kH * (row + 1) / rows - 1));
      Frame(p, part, Qt::white);
      DrawCentredText(p, part, QString::number(number++), std::max(digit_size, 9), Qt::white);
    }
  }
  return image;
}

}  // namespace resgen
