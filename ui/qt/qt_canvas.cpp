/*
 * Records drawing as closures in the Drawing `d_` and replays them later on a QPainter, with
 * helpers that turn the layer's fonts, colours and bitmaps into Qt's. Each call converts and
 * captures the pen, brush, font, colours and text current at that moment, so a later change to the
 * canvas state leaves earlier steps as they were. Rectangle and Ellipse first record a step that
 * sets both pen and brush. GetTextExtent measures with the same converted font that the text steps
 * draw with.
 */
#include "qt_canvas.h"

#include <QFontMetrics>

namespace ui::qt {

namespace {
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
QString ToQString(std::wstring_view text) { return QString::fromWCharArray(text.data(), static_cast<int>(text.size())); }
}  // namespace

QFont ToQFont(const Font& font) {
  // The Windows faces the programs name, drawn with the installed faces of
  // like proportions: the dialog faces, whose average width sets the dialog
  // units, with the wide sans; the default face, in which the pages write
  // their translated texts, with the one of Arial's widths. Chinese glyphs
  // come from the face that has them, loaded only for a text that needs them.
  static const QStringList kDialogFaces{"MS Shell Dlg", "MS Shell Dlg 2", "System", "MS Sans Serif", "Tahoma"};
  static const QStringList kTextFaces{"DEFAULT", "Arial"};
  QString face = QString::fromStdWString(font.face);
  if (kDialogFaces.contains(face, Qt::CaseInsensitive)) face = QStringLiteral("DejaVu Sans");
  else if (kTextFaces.contains(face, Qt::CaseInsensitive)) face = QStringLiteral("Liberation Sans");
  QFont f(face);
  // The height is a pixel size; zero or negative falls back to 11 pixels.
  f.setPixelSize(font.height > 0 ? font.height : 11);
  // Weights of 700 and above are bold, so 600 draws normal.
  f.setWeight(font.weight >= 700 ? QFont::Bold : QFont::Normal);
  return f;
}

QColor ToQColor(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

QImage ToQImage(const Bitmap& image) {
  // When the pixels are missing or do not number width times height (a 16x16 bitmap with 255
  // pixels, say), the image is loaded from its file instead.
  if (image.pixels.empty() || image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
    return QImage(QString::fromStdString(image.path.string()));
  // 0xAARRGGBB words are the layout of Format_ARGB32.
  return QImage(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                image.width * static_cast<int>(sizeof(std::uint32_t)), QImage::Format_ARGB32)
      .copy();
}

void QtCanvas::UseShapeTools() {
  // With no brush the shape's inside is left unpainted.
  d_.Add([pen = QPen(ToQColor(pen().color), pen().width),
          brush = brush() ? QBrush(ToQColor(*brush())) : QBrush(Qt::NoBrush)](QPainter& p) {
    p.setPen(pen);
    p.setBrush(brush);
  });
}

void QtCanvas::FillRect(const Rect& r, Color color) {
  d_.Add([r = ToQRect(r), color = ToQColor(color)](QPainter& p) { p.fillRect(r, color); });
}

void QtCanvas::Rectangle(const Rect& r) {
  UseShapeTools();
  // With a one-pixel pen, drawRect covers width plus one pixels, so a 10-wide r is drawn as 9 and
  // ends at its last pixel inside r.
  d_.Add([r](QPainter& p) { p.drawRect(r.left, r.top, r.Width() - 1, r.Height() - 1); });
}

void QtCanvas::Ellipse(const Rect& r) {
  UseShapeTools();
  d_.Add([r](QPainter& p) { p.drawEllipse(r.left, r.top, r.Width() - 1, r.Height() - 1); });
}

void QtCanvas::Line(Point from, Point to) {
  // Only the pen is set, so a brush from an earlier step is left as it was.
  d_.Add([pen = QPen(ToQColor(pen().color), pen().width), from, to](QPainter& p) {
    p.setPen(pen);
    p.drawLine(from.x, from.y, to.x, to.y);
  });
}

void QtCanvas::TextOut(Point p, std::wstring_view text) {
  const QFont font = ToQFont(this->font());
  const Size s = GetTextExtent(text);
  // For p.x 100 and a text 40 wide, Center starts at 80 and Right at 60.
  const int left = align() == TextAlign::Center ? p.x - s.cx / 2 : align() == TextAlign::Right ? p.x - s.cx : p.x;
  std::optional<QColor> fill;
  if (!transparent()) fill = ToQColor(bk_color());
  // drawText at a point takes y as the baseline, so the ascent is added to keep p.y the top of the
  // text, as the fill box has it.
  d_.Add([font, fill, box = QRect(left, p.y, s.cx, s.cy), baseline = p.y + QFontMetrics(font).ascent(),
          color = ToQColor(text_color()), text = ToQString(text)](QPainter& painter) {
    painter.setFont(font);
    if (fill) painter.fillRect(box, *fill);
    painter.setPen(color);
    painter.drawText(box.left(), baseline, text);
  });
}

void QtCanvas::DrawText(const Rect& r, std::wstring_view text, unsigned format) {
  // DT_CENTER wins over DT_RIGHT, and DT_VCENTER over DT_BOTTOM.
  int flags = (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
  flags |= (format & DT_VCENTER) ? Qt::AlignVCenter : (format & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
  if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) flags |= Qt::TextWordWrap;
  std::optional<QColor> fill;
  if (!transparent()) fill = ToQColor(bk_color());
  d_.Add([font = ToQFont(font()), fill, box = ToQRect(r), flags, color = ToQColor(text_color()),
          text = ToQString(text)](QPainter& p) {
    p.setFont(font);
    if (fill) p.fillRect(box, *fill);
    p.setPen(color);
    p.drawText(box, flags, text);
  });
}

Size QtCanvas::GetTextExtent(std::wstring_view text) {
  QFontMetrics m(ToQFont(font()));
  return {m.horizontalAdvance(ToQString(text)), m.height()};
}

void QtCanvas::DrawEdge(const Rect& r, Edge edge) {
  d_.Add([r, edge](QPainter& p) {
    p.fillRect(ToQRect(r), ToQColor(kButtonFace));
    QColor light(255, 255, 255), dark(160, 160, 160), darker(105, 105, 105);
    // Raised puts the light edge top-left and the darker one bottom-right; any other edge swaps
    // them.
    QColor top_left = edge == Edge::Raised ? light : darker, bottom_right = edge == Edge::Raised ? darker : light;
    p.setPen(top_left);
    p.drawLine(r.left, r.top, r.right - 1, r.top);
    p.drawLine(r.left, r.top, r.left, r.bottom - 1);
    p.setPen(bottom_right);
    p.drawLine(r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
    p.drawLine(r.right - 1, r.top, r.right - 1, r.bottom - 1);
    p.setPen(dark);
    // For a width of 10 this covers left+1 to left+8, just inside the outer lines at left and
    // left+9.
    p.drawRect(r.left + 1, r.top + 1, r.Width() - 3, r.Height() - 3);
  });
}

void QtCanvas::DrawFocusRect(const Rect& r) {
  d_.Add([r](QPainter& p) {
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.left, r.top, r.Width() - 1, r.Height() - 1);
  });
}

void QtCanvas::DrawBitmap(Point p, const Bitmap& image) {
  // The image is converted once, when recorded, so replays do not convert it again.
  d_.Add([p, image = ToQImage(image)](QPainter& painter) { painter.drawImage(p.x, p.y, image); });
}

}  // namespace ui::qt
