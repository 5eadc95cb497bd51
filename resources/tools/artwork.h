// The pictures of the settings program and capscreenmap, drawn with QPainter.
#pragma once
#include <QImage>
#include <QPainter>

namespace resgen {

// 40 x 25: the digit (1..9) in a framed box on the 3-D face grey, so that
// loading with the 3-D colour mapping blends it into the dialog.
QImage DisplayBadge(int digit);

// 64 x 48: a navy display cut into numbered parts with white borders.
enum class Split { Columns, Rows, Grid };
QImage SplitPicture(Split split, int parts);

// 300 x 60: banner with the product name.
QImage Logo();

// Icons draw in a 32 x 32 space; RenderIcon scales them to any size.
using IconPainter = void (*)(QPainter&);
QImage RenderIcon(IconPainter paint, int size);

void PaintMainIcon(QPainter& p);
void PaintInformationIcon(QPainter& p);
void PaintMouseIcon(QPainter& p);
void PaintSoundIcon(QPainter& p);
void PaintMultiMonitorIcon(QPainter& p);
void PaintAdvanceIcon(QPainter& p);
void PaintEdgeIcon(QPainter& p);
void PaintFactoryIcon(QPainter& p);
void PaintScreenMapIcon(QPainter& p);

}  // namespace resgen
