// Window and function-list icons, drawn in a 32 x 32 space.
#include <cmath>
#include <numbers>

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>

#include "artwork.h"
#include "text.h"

namespace resgen {
namespace {

const QColor kOutline(45, 50, 60);
const QColor kBlue(40, 120, 220);
const QColor kDeepBlue(20, 60, 150);

// Runs from r's top edge to its bottom, so the fill shades vertically over whatever area uses it.
QLinearGradient Vertical(const QRectF& r, const QColor& top, const QColor& bottom) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  return g;
}

// A monitor whose frame fills `frame`; returns the screen area for a picture on it.
QRectF Monitor(QPainter& p, const QRectF& frame, const QColor& top, const QColor& bottom) {
  // The lower 22% of the frame holds the stand; a 27-high frame gives a 5.94 stand and a 21.06
  // body.
  const double stand_h = frame.height() * 0.22;
  const QRectF body(frame.left(), frame.top(), frame.width(), frame.height() - stand_h);
  const double cx = body.center().x();
  // The stand is a trapezoid, foot wide where it meets the body and twice foot wide at the frame
  // bottom.
  const double foot = frame.width() * 0.2;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(120, 125, 135));
  p.drawPolygon(QPolygonF({QPointF(cx - foot / 2, body.bottom()), QPointF(cx + foot / 2, body.bottom()),
                           QPointF(cx + foot, frame.bottom()), QPointF(cx - foot, frame.bottom())}));
  p.setBrush(kOutline);
  p.drawRoundedRect(body, 2.5, 2.5);
  // The screen is inset by 2 on each side, leaving an outline-coloured bezel. It is returned so
  // callers can draw on it.
  const QRectF screen = body.adjusted(2, 2, -2, -2);
  p.setBrush(Vertical(screen, top, bottom));
  p.drawRect(screen);
  return screen;
}

// Each tooth adds four rim points: two on the inner radius at ±0.30 of a step and two on the outer
// radius at ±0.17, both scaled by 1.6. With 8 teeth a step is 45°, so the outer points sit ±12.24°
// and the inner ones ±21.6° from the tooth centre.
QPainterPath Gear(QPointF c, double outer, double inner, double hole, int teeth) {
  QPolygonF rim;
  const double step = 2 * std::numbers::pi / teeth;
  for (int k = 0; k < teeth; ++k) {
    const double a = k * step;
    for (auto [da, r] : {std::pair{-0.30, inner}, {-0.17, outer}, {0.17, outer}, {0.30, inner}}) {
      const double angle = a + da * step * 1.6;
      rim << QPointF(c.x() + r * std::cos(angle), c.y() + r * std::sin(angle));
    }
  }
  // Repeating the first point closes the rim.
  rim << rim.first();
  QPainterPath path;
  // Odd-even fill turns the centre ellipse into a hole instead of filling it.
  path.setFillRule(Qt::OddEvenFill);
  path.addPolygon(rim);
  path.addEllipse(c, hole, hole);
  return path;
}

void Triangle(QPainter& p, QPointF tip, QPointF base1, QPointF base2) {
  p.drawPolygon(QPolygonF({tip, base1, base2}));
}

}  // namespace

// Paints on a transparent premultiplied image. Scaling by size / 32 maps the 32-unit space onto
// the requested size, so 16 pixels gives 0.5.
QImage RenderIcon(IconPainter paint, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.scale(size / 32.0, size / 32.0);
  paint(p);
  // The painter is ended before conversion, so all drawing is in the image that gets converted.
  p.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

void PaintMainIcon(QPainter& p) {
  const QRectF screen = Monitor(p, QRectF(1, 3, 30, 27), QColor(70, 150, 235), kDeepBlue);
  // A white dot with two fading rings around the screen centre, at radii 2.6, 5.5 and 8.5.
  const QPointF c = screen.center();
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(c, 2.6, 2.6);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 255, 255, 210), 1.3));
  p.drawEllipse(c, 5.5, 5.5);
  p.setPen(QPen(QColor(255, 255, 255, 120), 1.3));
  p.drawEllipse(c, 8.5, 8.5);
}

void PaintInformationIcon(QPainter& p) {
  const QRectF disc(2, 2, 28, 28);
  p.setPen(QPen(kDeepBlue, 1.2));
  p.setBrush(Vertical(disc, QColor(90, 160, 240), kDeepBlue));
  p.drawEllipse(disc);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  // Dot and bar both sit on x = 16; the bar spans 13.8..18.2.
  p.drawEllipse(QPointF(16, 9.5), 2.4, 2.4);
  p.drawRoundedRect(QRectF(13.8, 13.5, 4.4, 11.5), 1.2, 1.2);
}

void PaintMouseIcon(QPainter& p) {
  const QRectF body(8, 2, 16, 28);
  QPainterPath shell;
  // The left button is the shell clipped to its top-left 8 × 11 area, so its fill follows the
  // rounded corner.
  shell.addRoundedRect(body, 8, 9);
  p.setPen(Qt::NoPen);
  p.setBrush(Vertical(body, QColor(250, 250, 252), QColor(200, 203, 210)));
  p.drawPath(shell);
  QPainterPath left;
  left.addRect(QRectF(8, 2, 8, 11));
  p.setBrush(kBlue);
  p.drawPath(shell.intersected(left));
  p.setPen(QPen(kOutline, 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shell);
  // The button divider is at x = 16 and the buttons' lower edge at y = 13, ending 0.3 inside the
  // body edges at x 8 and 24.
  p.drawLine(QPointF(16, 2), QPointF(16, 13));
  p.drawLine(QPointF(8.3, 13), QPointF(23.7, 13));
}

void PaintSoundIcon(QPainter& p) {
  p.setPen(QPen(kOutline, 1));
  p.setBrush(QColor(90, 95, 108));
  p.drawPolygon(QPolygonF({QPointF(3, 12), QPointF(9, 12), QPointF(16, 5), QPointF(16, 27),
                           QPointF(9, 20), QPointF(3, 20)}));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kBlue, 2.4, Qt::SolidLine, Qt::RoundCap));
  for (double r : {5.5, 10.0, 14.5}) {
    // Qt arc angles are in sixteenths of a degree, so this is a 90° arc from -45° facing right,
    // centred on (16,16), drawn at radii 5.5, 10 and 14.5.
    p.drawArc(QRectF(16 - r, 16 - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
  }
}

void PaintMultiMonitorIcon(QPainter& p) {
  // The rear monitor is drawn first so the lower-left one covers it.
  Monitor(p, QRectF(11, 2, 20, 18), QColor(120, 190, 245), QColor(50, 120, 200));
  Monitor(p, QRectF(1, 11, 20, 19), QColor(70, 150, 235), kDeepBlue);
}

void PaintAdvanceIcon(QPainter& p) {
  const QRectF box(2, 2, 28, 28);
  p.setPen(QPen(kOutline, 1));
  p.setBrush(Vertical(box, QColor(175, 182, 195), QColor(95, 102, 118)));
  // The gear takes the gradient brush. The blue ring drawn next fills only between radii 4.5 and
  // 7.5, so the gear's 4.5 hole stays clear.
  p.drawPath(Gear(QPointF(16, 16), 14.5, 10.5, 4.5, 8));
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue);
  QPainterPath ring;
  ring.setFillRule(Qt::OddEvenFill);
  ring.addEllipse(QPointF(16, 16), 7.5, 7.5);
  ring.addEllipse(QPointF(16, 16), 4.5, 4.5);
  p.drawPath(ring);
}

void PaintEdgeIcon(QPainter& p) {
  const QRectF screen(8, 8, 16, 16);
  p.setPen(QPen(kDeepBlue, 1.2));
  p.setBrush(Vertical(screen, QColor(215, 232, 252), QColor(160, 200, 245)));
  p.drawRect(screen);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(240, 135, 20));
  // Four orange arrows point outward from the midpoints of the 8..24 screen's sides, with tips
  // half a unit inside the 32-unit space.
  Triangle(p, {16, 0.5}, {11, 6.5}, {21, 6.5});
  Triangle(p, {16, 31.5}, {11, 25.5}, {21, 25.5});
  Triangle(p, {0.5, 16}, {6.5, 11}, {6.5, 21});
  Triangle(p, {31.5, 16}, {25.5, 11}, {25.5, 21});
}

void PaintFactoryIcon(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(185, 190, 198));
  // Four pins per side at 9.5, 13.5, 17.5 and 21.5. They are drawn before the chip, which starts
  // at 6 and covers their inner ends.
  for (int i = 0; i < 4; ++i) {
    const double at = 9.5 + i * 4;
    p.drawRect(QRectF(at, 2, 2.2, 5));
    p.drawRect(QRectF(at, 25, 2.2, 5));
    p.drawRect(QRectF(2, at, 5, 2.2));
    p.drawRect(QRectF(25, at, 5, 2.2));
  }
  const QRectF chip(6, 6, 20, 20);
  p.setPen(QPen(QColor(20, 22, 28), 1));
  p.setBrush(Vertical(chip, QColor(75, 80, 92), QColor(35, 38, 46)));
  p.drawRoundedRect(chip, 2, 2);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(250, 190, 40));
  p.drawEllipse(QPointF(10, 10), 1.6, 1.6);
  // The letter is centred in the chip area moved down by 3.
  DrawCentredText(p, chip.adjusted(0, 3, 0, 0), "E", 12, QColor(235, 238, 245));
}

void PaintScreenMapIcon(QPainter& p) {
  // A red crosshair on a pale screen: a circle of radius 5.5, an 18-wide horizontal line and a
  // 15-high vertical line.
  const QRectF screen = Monitor(p, QRectF(1, 3, 30, 27), QColor(235, 240, 248), QColor(190, 205, 225));
  const QPointF c = screen.center();
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(210, 30, 30), 1.6));
  p.drawEllipse(c, 5.5, 5.5);
  p.drawLine(QPointF(c.x() - 9, c.y()), QPointF(c.x() + 9, c.y()));
  p.drawLine(QPointF(c.x(), c.y() - 7.5), QPointF(c.x(), c.y() + 7.5));
}

}  // namespace resgen
