// The banner shown at the top of the information pages.
#include <QFont>
#include <QLinearGradient>

#include "artwork.h"

namespace resgen {
namespace {

// A fingertip contact with two ripples around it.
void TouchMark(QPainter& p, QPointF centre) {
  p.setBrush(Qt::white);
  p.setPen(Qt::NoPen);
  p.drawEllipse(centre, 6, 6);
  p.setBrush(Qt::NoBrush);
  // The two ripple rings fade outwards by using lower alpha on the same white.
  p.setPen(QPen(QColor(255, 255, 255, 170), 2.5));
  p.drawEllipse(centre, 12, 12);
  p.setPen(QPen(QColor(255, 255, 255, 90), 2.5));
  p.drawEllipse(centre, 18.5, 18.5);
}

}  // namespace

// Paints the 300x60 banner: a diagonal blue gradient, the touch mark at the left, the name and
// tagline in two stacked boxes to its right, and a one-pixel dark frame.
QImage Logo() {
  constexpr int kW = 300, kH = 60;
  QImage image(kW, kH, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  QLinearGradient sky(0, 0, kW, kH);
  sky.setColorAt(0, QColor(12, 36, 97));
  sky.setColorAt(1, QColor(30, 110, 200));
  p.fillRect(image.rect(), sky);
  TouchMark(p, QPointF(32, 30));

  QFont name("DejaVu Sans");
  name.setPixelSize(34);
  name.setBold(true);
  p.setFont(name);
  p.setPen(Qt::white);
  p.drawText(QRectF(62, 2, kW - 70, 42), Qt::AlignLeft | Qt::AlignVCenter, "Velmora");

  QFont tagline("DejaVu Sans");
  tagline.setPixelSize(11);
  p.setFont(tagline);
  p.setPen(QColor(190, 215, 255));
  p.drawText(QRectF(64, 42, kW - 70, 14), Qt::AlignLeft | Qt::AlignVCenter, "Touch Controller Utility");

  // Antialiasing is off for the frame so it lands on whole pixels along the image's edges.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QColor(8, 24, 64));
  p.setBrush(Qt::NoBrush);
  p.drawRect(0, 0, kW - 1, kH - 1);
  return image;
}

}  // namespace resgen
