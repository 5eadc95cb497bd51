// Text drawing shared by the pictures.
#pragma once
#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace resgen {

// Bold sans-serif text of the given pixel height, centred in the box.
void DrawCentredText(QPainter& p, const QRectF& box, const QString& text, int pixel_size, const QColor& colour);

}  // namespace resgen
