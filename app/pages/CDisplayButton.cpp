/*
 * Draws one display tile of the multi-monitor map and handles its right-click menu of split
 * layouts. A menu choice sets SplitType, SplitNumber and SplitDisplay, stores them, then tells the
 * parent page to rebuild through WM_UPDATE_MONITOR. The page is repainted after that. kChoices
 * links each menu command to its bitmap and to its split type and part count.
 */
#include "CDisplayButton.h"

#include <vector>

#include "DisplayTable.h"
#include "resource.h"
#include "ui/app.h"
#include "ui/image.h"

namespace {

struct SplitChoice {
  int command, bitmap;
  std::uint32_t type, parts;
};
// ChooseSplit reads this table at index command - ID_SPLIT_2COLUMNS, so the entries must stay in
// the same order as the command ids. The "no split" entry must stay last, because OnContextMenu
// uses the last entry for it.
constexpr SplitChoice kChoices[] = {
    {ID_SPLIT_2COLUMNS, IDB_SPLIT_2COLUMNS, SplitColumns, 2}, {ID_SPLIT_3COLUMNS, IDB_SPLIT_3COLUMNS, SplitColumns, 3},
    {ID_SPLIT_4COLUMNS, IDB_SPLIT_4COLUMNS, SplitColumns, 4}, {ID_SPLIT_2ROWS, IDB_SPLIT_2ROWS, SplitRows, 2},
    {ID_SPLIT_3ROWS, IDB_SPLIT_3ROWS, SplitRows, 3},          {ID_SPLIT_4ROWS, IDB_SPLIT_4ROWS, SplitRows, 4},
    {ID_SPLIT_GRID, IDB_SPLIT_GRID, SplitGrid, 4},            {ID_SPLIT_NONE, IDB_SPLIT_NONE, NoSplit, 0},
};

constexpr ui::Color kBlue = ui::Rgb(0, 0, 255), kNavy = ui::Rgb(0, 0, 128), kWhite = ui::Rgb(255, 255, 255);
constexpr int kCharPitch = 14;

ui::MenuItem MenuEntry(const SplitChoice& choice, bool checked) {
  // Menu entries have no text; each one shows only its layout bitmap.
  return {choice.command, L"", ui::LoadBitmapResource(choice.bitmap), checked};
}

void Outline(ui::Canvas& canvas, const ui::Rect& r) {
  canvas.MoveTo({r.left, r.bottom});
  canvas.LineTo({r.left, r.top});
  canvas.LineTo({r.right, r.top});
  canvas.LineTo({r.right, r.bottom});
  // The outline finishes where it began, so all four sides are drawn.
  canvas.LineTo({r.left, r.bottom});
}

}  // namespace

void CDisplayButton::DrawItem(ui::Canvas& canvas, const ui::DrawItemState& state) {
  const ui::Rect& r = state.rect;
  canvas.FillRect(r, kBlue);
  const ui::Rect inner = r.Deflate(5, 5);
  canvas.FillRect(inner, kNavy);
  canvas.SetPen({kWhite, 1});
  Outline(canvas, inner);
  Outline(canvas, inner.Deflate(1, 1));
  canvas.SetTextColor(kWhite);
  canvas.SetBkTransparent(true);
  canvas.SetFont(ui::Font{L"Arial", 14, 10, 400});
  const std::wstring& text = GetWindowText();
  // The text width is estimated as 14 pixels per character. For a 100-pixel-wide tile with 3
  // characters, x = (100 - 42) / 2 = 29. Text wider than the tile gives a negative x and starts
  // left of the tile.
  const int x = (r.Width() - static_cast<int>(text.size()) * kCharPitch) / 2;
  canvas.TextOut({r.left + x, r.top + r.Height() / 2 - 5}, text);
}

// A touch area can only be made whole again; a whole display offers every
// layout, with the stored one checked whichever display it belongs to.
void CDisplayButton::OnContextMenu(ui::Point screen) {
  std::vector<ui::MenuItem> items;
  // A '-' in the caption marks a touch area rather than a whole display.
  if (GetWindowText().find(L'-') != std::wstring::npos) {
    items.push_back(MenuEntry(kChoices[std::size(kChoices) - 1], false));
  } else {
    const SplitChoice* stored = &kChoices[std::size(kChoices) - 1];
    for (const SplitChoice& c : kChoices)
      if (c.type == SplitType && c.parts == SplitNumber) stored = &c;
    for (const SplitChoice& c : kChoices) items.push_back(MenuEntry(c, &c == stored));
  }
  ui::TrackPopupMenu(items, screen, *this);
}

void CDisplayButton::OnCommand(int id, int code) {
  // Only the split commands are handled here; every command is still passed on to the base button.
  if (id >= ID_SPLIT_2COLUMNS && id <= ID_SPLIT_NONE) ChooseSplit(id);
  ui::Button::OnCommand(id, code);
}

// The split is stored and the page rebuilds at its next paint; a split that
// cannot be stored is kept for the next display change.
void CDisplayButton::ChooseSplit(int command) {
  const SplitChoice& choice = kChoices[command - ID_SPLIT_2COLUMNS];
  SplitType = choice.type;
  SplitNumber = choice.parts;
  const int entry = FindDisplayEntry(GetWindowText());
  // SplitDisplay counts displays from 1, so 0 can mean none. If the caption matches no display
  // entry, all three settings are cleared before they are stored.
  if (entry >= 0) SplitDisplay = static_cast<std::uint32_t>(entry + 1);
  else SplitDisplay = SplitType = SplitNumber = 0;
  const bool stored = StoreSplitSettings();
  ui::Window* page = GetParent();
  page->SendMessage(WM_UPDATE_MONITOR, stored ? 1 : 0, 0);
  page->Invalidate(true);
}
