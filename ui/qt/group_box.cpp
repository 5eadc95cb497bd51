#include "group_box.h"

#include <QPainter>
#include <QStyle>

namespace ui::qt {

void EtchedGroupBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QFontMetrics metrics = fontMetrics();
  const int top = metrics.height() / 2 - 1;
  const int right = width() - 1, bottom = height() - 1;
  // The caption starts 7 pixels in; the line stops 2 pixels either side of it.
  const int text_left = 7;
  const int gap_from = text_left - 2;
  const int gap_to = title().isEmpty() ? gap_from : text_left + metrics.horizontalAdvance(title()) + 2;

  // Etched: a shadow line with a highlight line one pixel below and right of it.
  const QColor shadow(160, 160, 160), highlight(255, 255, 255);
  for (const auto& [pen, offset] : {std::pair{shadow, 0}, std::pair{highlight, 1}}) {
    p.setPen(pen);
    p.drawLine(offset, top + offset, gap_from, top + offset);
    p.drawLine(gap_to, top + offset, right - 1 + offset, top + offset);
    p.drawLine(offset, top + offset, offset, bottom - 1 + offset);
    p.drawLine(offset, bottom - 1 + offset, right - 1 + offset, bottom - 1 + offset);
    p.drawLine(right - 1 + offset, top + offset, right - 1 + offset, bottom - 1 + offset);
  }
  if (title().isEmpty()) return;
  const int mnemonic =
      style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this) ? Qt::TextShowMnemonic : Qt::TextHideMnemonic;
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  p.drawText(QRect(text_left, 0, width() - text_left, metrics.height()), Qt::AlignLeft | Qt::AlignTop | mnemonic,
             title());
}

}  // namespace ui::qt
