/*
 * Paints the device buttons. A press sets `selected` and asks for a repaint before the base class
 * handles the click. DrawItem then draws a sunken edge and moves the text one border right and
 * down while `selected` is set, and a raised edge otherwise. TextFormat turns the button's
 * alignment style into text-drawing flags, and TextExtentRect works out where the text lies so
 * that the focus rectangle can frame it.
 */
#include "ToggleButton.h"

namespace {

// Border width and height of the system metrics.
constexpr int kBorderX = 1;
constexpr int kBorderY = 1;

using namespace ui::style;

unsigned TextFormat(ui::Style style) {
  unsigned format = 0;
  // Only the horizontal alignment bits are kept. Any masked value other than BS_LEFT or BS_RIGHT,
  // including none, centres the text.
  switch (style & BS_CENTER) {
    case BS_LEFT: format |= ui::DT_LEFT; break;
    case BS_RIGHT: format |= ui::DT_RIGHT; break;
    default: format |= ui::DT_CENTER; break;
  }
  switch (style & BS_VCENTER) {
    case BS_TOP: break;
    case BS_BOTTOM: format |= ui::DT_BOTTOM; break;
    default: format |= ui::DT_VCENTER; break;
  }
  if (!(style & BS_MULTILINE)) format |= ui::DT_SINGLELINE;
  return format;
}

// Where the text lies in rect for the button's alignment style.
ui::Rect TextExtentRect(ui::Style style, const ui::Rect& rect, ui::Size text) {
  // Centred by default. For example, a rect 100 wide and text 40 wide give left = rect.left + 30.
  // Left alignment instead starts 4 borders in.
  int left = rect.left + (rect.Width() - text.cx) / 2;
  if ((style & BS_CENTER) == BS_LEFT) left = rect.left + 4 * kBorderX;
  else if ((style & BS_CENTER) == BS_RIGHT) left = rect.right - 4 * kBorderX - text.cx;
  int top = rect.top + (rect.Height() - text.cy) / 2;
  if ((style & BS_VCENTER) == BS_TOP) top = rect.top + 3 * kBorderY;
  else if ((style & BS_VCENTER) == BS_BOTTOM) top = rect.bottom - 4 * kBorderY - text.cy;
  return {left, top, left + text.cx, top + text.cy};
}

}  // namespace

void CToggleButton::OnLButtonDown(ui::Point p) {
  selected = 1;
  Invalidate(true);
  ui::Button::OnLButtonDown(p);
}

void CToggleButton::DrawItem(ui::Canvas& canvas, const ui::DrawItemState& state) {
  canvas.SetTextColor(state.disabled ? ui::kGrayText : ui::kButtonText);
  canvas.SetBkTransparent(true);
  const std::wstring& text = GetWindowText();
  // The one-border shift applies to both the drawn text and the focus frame, so the two stay
  // aligned when pressed.
  const int shift_x = selected ? kBorderX : 0;
  const int shift_y = selected ? kBorderY : 0;
  const ui::Rect extent =
      TextExtentRect(GetStyle(), state.rect, canvas.GetTextExtent(text)).Offset(shift_x, shift_y);
  canvas.DrawEdge(state.rect, selected ? ui::Edge::Sunken : ui::Edge::Raised);
  canvas.DrawText(state.rect.Deflate(4 * kBorderX, 4 * kBorderY).Offset(shift_x, shift_y), text, TextFormat(GetStyle()));
  // A negative deflate grows the text extent by one border on each side, so the focus frame sits
  // just outside the text.
  if (state.focus) canvas.DrawFocusRect(extent.Deflate(-kBorderX, -kBorderY));
}
