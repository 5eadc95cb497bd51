/*
 * Keeps a list-view control's model: columns with header text and width, and rows holding
 * per-column texts, an image index and state bits, plus a selection mark that follows row inserts
 * and deletes. Each mutator edits columns_ or rows_, then calls Changed() and Invalidate: with
 * true when columns, row count or widths change, and with false for a cell text or a state change.
 * Item state changes keep one focused row, and one selected row under LVS_SINGLESEL, then send
 * LVN_ITEMCHANGED to the parent. UserClick finds the row through HitTest and GetItemRect, selects
 * it and sends NM_CLICK. Painting first asks OnCustomDrawCell for every cell's colours and caches
 * them in painted_, and only then calls OnPaint, which reads them back through CellColors.
 */
#include <algorithm>

#include "ui/app.h"
#include "ui/backend.h"
#include "ui/controls.h"

namespace ui {

int ListView::InsertColumn(int column, std::wstring header, int width) {
  // Positions are clamped, so -1 inserts first and any large value appends; the clamped index is
  // returned.
  column = std::clamp(column, 0, GetColumnCount());
  columns_.insert(columns_.begin() + column, Column{std::move(header), width});
  // Rows whose texts reach the new position get an empty cell there, so later texts stay under
  // their headers. Shorter rows need nothing, because missing cells read as empty.
  for (Row& r : rows_)
    if (static_cast<int>(r.texts.size()) > column) r.texts.insert(r.texts.begin() + column, L"");
  Changed();
  Invalidate(true);
  return column;
}

bool ListView::DeleteColumn(int column) {
  if (column < 0 || column >= GetColumnCount()) return false;
  columns_.erase(columns_.begin() + column);
  for (Row& r : rows_)
    if (static_cast<int>(r.texts.size()) > column) r.texts.erase(r.texts.begin() + column);
  Changed();
  Invalidate(true);
  return true;
}

std::wstring ListView::GetColumnText(int column) const {
  return column >= 0 && column < GetColumnCount() ? columns_[column].header : std::wstring();
}

void ListView::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= GetColumnCount()) return;
  // Auto sizes measure each row's text in the column with the control's font, and with
  // kAutoSizeHeader the header too. Column 0 adds the image width plus 2, and 12 is margin: widest
  // 80 with 16-pixel images gives 80+18+12 = 110.
  if (width == kAutoSize || width == kAutoSizeHeader) {
    auto& backend = CurrentBackend();
    int widest = width == kAutoSizeHeader ? backend.TextExtent(GetFont(), columns_[column].header).cx : 0;
    for (int r = 0; r < GetItemCount(); ++r) widest = std::max(widest, backend.TextExtent(GetFont(), GetItemText(r, column)).cx);
    int image = column == 0 && images_ ? images_->Width() + 2 : 0;
    width = widest + image + 12;
  }
  // An unchanged width causes neither Changed nor a repaint.
  if (columns_[column].width == width) return;
  columns_[column].width = width;
  Changed();
  Invalidate(true);
}

int ListView::GetColumnWidth(int column) const {
  return column >= 0 && column < GetColumnCount() ? columns_[column].width : 0;
}

int ListView::InsertItem(int row, std::wstring text, int image) {
  row = std::clamp(row, 0, GetItemCount());
  // A new row holds only its first column's text and state 0. A selection mark at or after the
  // insertion point moves down with its row.
  rows_.insert(rows_.begin() + row, Row{{std::move(text)}, image, 0});
  if (selection_mark_ >= row) ++selection_mark_;
  Changed();
  Invalidate(true);
  return row;
}

bool ListView::SetItemText(int row, int column, std::wstring text) {
  if (row < 0 || row >= GetItemCount() || column < 0) return false;
  auto& texts = rows_[row].texts;
  // Writing past a row's texts fills the gap with empty strings. Equal text returns true without
  // calling Changed.
  if (static_cast<int>(texts.size()) <= column) texts.resize(column + 1);
  if (texts[column] == text) return true;
  texts[column] = std::move(text);
  Changed();
  Invalidate(false);
  return true;
}

std::wstring ListView::GetItemText(int row, int column) const {
  if (row < 0 || row >= GetItemCount() || column < 0) return {};
  const auto& texts = rows_[row].texts;
  return column < static_cast<int>(texts.size()) ? texts[column] : std::wstring();
}

int ListView::GetItemImage(int row) const { return row >= 0 && row < GetItemCount() ? rows_[row].image : -1; }

bool ListView::DeleteItem(int row) {
  if (row < 0 || row >= GetItemCount()) return false;
  rows_.erase(rows_.begin() + row);
  // Deleting the marked row clears the mark to -1; marks below it move up by one.
  if (selection_mark_ == row) selection_mark_ = -1;
  else if (selection_mark_ > row) --selection_mark_;
  Changed();
  Invalidate(true);
  return true;
}

void ListView::DeleteAllItems() {
  rows_.clear();
  selection_mark_ = -1;
  Changed();
  Invalidate(true);
}

bool ListView::SetItemState(int row, unsigned state, unsigned mask) {
  if (row < 0 || row >= GetItemCount()) return false;
  unsigned old_state = rows_[row].state;
  // Only bits in mask change: state 0 with mask kSelected deselects and keeps focus. An unchanged
  // state sends nothing.
  unsigned new_state = (old_state & ~mask) | (state & mask);
  if (new_state == old_state) return true;
  // Other rows are deselected through recursive calls, each sending its own LVN_ITEMCHANGED before
  // this row's.
  if ((new_state & kSelected) && (GetStyle() & style::LVS_SINGLESEL))
    for (int r = 0; r < GetItemCount(); ++r)
      if (r != row && (rows_[r].state & kSelected)) SetItemState(r, 0, kSelected);
  // Focus leaves every other row here silently, with no notification for them.
  if (new_state & kFocused)
    for (Row& other : rows_) other.state &= ~kFocused;
  rows_[row].state = new_state;
  Changed();
  Invalidate(false);
  if (Window* parent = GetParent()) {
    struct Notify n;
    n.code = LVN_ITEMCHANGED;
    n.row = row;
    n.old_state = old_state;
    n.new_state = new_state;
    parent->SendNotify(GetDlgCtrlID(), n);
  }
  return true;
}

unsigned ListView::GetItemState(int row, unsigned mask) const {
  return row >= 0 && row < GetItemCount() ? rows_[row].state & mask : 0;
}

int ListView::RowHeight() const {
  int text = CurrentBackend().Metrics(GetFont()).height + 2;
  // A row is the text height plus 2, or the image height plus 1 when that is taller.
  return std::max(text, images_ ? images_->Height() + 1 : 0);
}

int ListView::HeaderHeight() const {
  return GetStyle() & style::LVS_NOCOLUMNHEADER ? 0 : CurrentBackend().Metrics(GetFont()).height + 8;
}

Rect ListView::GetItemRect(int row) const {
  int border = GetStyle() & style::WS_BORDER ? 1 : 0;
  // Rows stack uniformly below the header, inside a 1-pixel border when WS_BORDER is set: row r
  // starts at border + header + r*RowHeight.
  int top = border + HeaderHeight() + row * RowHeight();
  return {border, top, GetClientRect().right - border, top + RowHeight()};
}

int ListView::HitTest(Point client) const {
  for (int r = 0; r < GetItemCount(); ++r) {
    Rect item = GetItemRect(r);
    if (item.Contains(client)) {
      // Without full-row select only the first column's area is the row.
      if (!(list_ex_style_ & style::LVS_EX_FULLROWSELECT) && GetColumnCount() > 0 &&
          client.x >= item.left + GetColumnWidth(0))
        return -1;
      return r;
    }
  }
  return -1;
}

// Returns what the last paint computed, or a cell with no colours when the row or column lies
// outside that cache, as for rows added since then.
CellDraw ListView::CellColors(int row, int column) const {
  if (row >= 0 && row < static_cast<int>(painted_.size()) && column >= 0 &&
      column < static_cast<int>(painted_[row].size()))
    return painted_[row][column];
  return CellDraw{row, column, std::nullopt, std::nullopt};
}

void ListView::UserClick(Point client) {
  // Hidden or disabled controls ignore clicks. A miss still takes focus and notifies the parent
  // with row -1.
  if (!IsWindowVisible() || !IsWindowEnabled()) return;
  int row = HitTest(client);
  if (row >= 0) {
    SetItemState(row, kSelected | kFocused, kSelected | kFocused);
    SetSelectionMark(row);
  }
  SetFocus();
  if (Window* parent = GetParent()) {
    struct Notify n;
    n.code = NM_CLICK;
    n.row = row;
    n.point = client;
    parent->SendNotify(GetDlgCtrlID(), n);
  }
}

void ListView::OnCustomDrawCell(CellDraw&) {}

void ListView::ComputeCellColors() {
  painted_.assign(rows_.size(), {});
  // A control without columns still gets one cell per row. The default OnCustomDrawCell leaves
  // both colours unset.
  int columns = std::max(1, GetColumnCount());
  for (int r = 0; r < GetItemCount(); ++r) {
    for (int c = 0; c < columns; ++c) {
      CellDraw cell{r, c, std::nullopt, std::nullopt};
      OnCustomDrawCell(cell);
      painted_[r].push_back(cell);
    }
  }
}

void ListView::PaintContent(Canvas& canvas) {
  ComputeCellColors();
  OnPaint(canvas);
}

}  // namespace ui
