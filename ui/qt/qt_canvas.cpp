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
  // their translated texts, with the one that also has the Chinese glyphs and
  // whose Latin letters are as narrow as the Windows text faces'.
  static const QStringList kDialogFaces{"MS Shell Dlg", "MS Shell Dlg 2", "System", "MS Sans Serif", "Tahoma"};
  static const QStringList kTextFaces{"DEFAULT", "Arial"};
  QString face = QString::fromStdWString(font.face);
  if (kDialogFaces.contains(face, Qt::CaseInsensitive)) face = QStringLiteral("DejaVu Sans");
  else if (kTextFaces.contains(face, Qt::CaseInsensitive)) face = QStringLiteral("WenQuanYi Micro Hei");
  QFont f(face);
  f.setPixelSize(font.height > 0 ? font.height : 11);
  f.setWeight(font.weight >= 700 ? QFont::Bold : QFont::Normal);
  return f;
}

QColor ToQColor(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

QImage ToQImage(const Bitmap& image) {
  if (image.pixels.empty()) return QImage(QString::fromStdString(image.path.string()));
  QImage out(image.width, image.height, QImage::Format_ARGB32);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) out.setPixel(x, y, image.pixels[static_cast<std::size_t>(y) * image.width + x]);
  return out;
}

void QtCanvas::UseShapeTools() {
  p_.setPen(QPen(ToQColor(pen().color), pen().width));
  p_.setBrush(brush() ? QBrush(ToQColor(*brush())) : QBrush(Qt::NoBrush));
}

void QtCanvas::FillRect(const Rect& r, Color color) { p_.fillRect(ToQRect(r), ToQColor(color)); }

void QtCanvas::Rectangle(const Rect& r) {
  UseShapeTools();
  p_.drawRect(r.left, r.top, r.Width() - 1, r.Height() - 1);
}

void QtCanvas::Ellipse(const Rect& r) {
  UseShapeTools();
  p_.drawEllipse(r.left, r.top, r.Width() - 1, r.Height() - 1);
}

void QtCanvas::Line(Point from, Point to) {
  p_.setPen(QPen(ToQColor(pen().color), pen().width));
  p_.drawLine(from.x, from.y, to.x, to.y);
}

void QtCanvas::TextOut(Point p, std::wstring_view text) {
  p_.setFont(ToQFont(font()));
  Size s = GetTextExtent(text);
  int left = align() == TextAlign::Center ? p.x - s.cx / 2 : align() == TextAlign::Right ? p.x - s.cx : p.x;
  if (!transparent()) p_.fillRect(QRect(left, p.y, s.cx, s.cy), ToQColor(bk_color()));
  p_.setPen(ToQColor(text_color()));
  p_.drawText(left, p.y + QFontMetrics(p_.font()).ascent(), ToQString(text));
}

void QtCanvas::DrawText(const Rect& r, std::wstring_view text, unsigned format) {
  p_.setFont(ToQFont(font()));
  int flags = (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
  flags |= (format & DT_VCENTER) ? Qt::AlignVCenter : (format & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
  if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) flags |= Qt::TextWordWrap;
  if (!transparent()) p_.fillRect(ToQRect(r), ToQColor(bk_color()));
  p_.setPen(ToQColor(text_color()));
  p_.drawText(ToQRect(r), flags, ToQString(text));
}

Size QtCanvas::GetTextExtent(std::wstring_view text) {
  QFontMetrics m(ToQFont(font()));
  return {m.horizontalAdvance(ToQString(text)), m.height()};
}

void QtCanvas::DrawEdge(const Rect& r, Edge edge) {
  p_.fillRect(ToQRect(r), ToQColor(kButtonFace));
  QColor light(255, 255, 255), dark(160, 160, 160), darker(105, 105, 105);
  QColor top_left = edge == Edge::Raised ? light : darker, bottom_right = edge == Edge::Raised ? darker : light;
  p_.setPen(top_left);
  p_.drawLine(r.left, r.top, r.right - 1, r.top);
  p_.drawLine(r.left, r.top, r.left, r.bottom - 1);
  p_.setPen(bottom_right);
  p_.drawLine(r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
  p_.drawLine(r.right - 1, r.top, r.right - 1, r.bottom - 1);
  p_.setPen(dark);
  p_.drawRect(r.left + 1, r.top + 1, r.Width() - 3, r.Height() - 3);
}

void QtCanvas::DrawFocusRect(const Rect& r) {
  p_.setPen(QPen(Qt::black, 1, Qt::DotLine));
  p_.setBrush(Qt::NoBrush);
  p_.drawRect(r.left, r.top, r.Width() - 1, r.Height() - 1);
}

void QtCanvas::DrawBitmap(Point p, const Bitmap& image) { p_.drawImage(p.x, p.y, ToQImage(image)); }

}  // namespace ui::qt
