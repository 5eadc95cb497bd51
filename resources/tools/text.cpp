/*
 * Draws bold text centred in a box, saving and restoring the painter so its font and pen stay
 * unchanged.
 */
#include "text.h"

#include <QFont>

namespace resgen {

void DrawCentredText(QPainter& p, const QRectF& box, const QString& text, int pixel_size, const QColor& colour) {
  QFont font("DejaVu Sans");
  font.setPixelSize(pixel_size);
  font.setBold(true);
  p.save();
  p.setFont(font);
  p.setPen(colour);
  p.drawText(box, Qt::AlignCenter, text);
  p.restore();
}

}  // namespace resgen
