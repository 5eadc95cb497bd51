// Controls: static text and pictures, buttons (push, owner-drawn, check,
// radio, group box), edit, slider, drop-down list, list view, progress bar.
// Each holds its state; a backend shows it, and user input comes back through
// the User* operations, which notify the parent as the real control would.
#pragma once
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ui/image.h"
#include "ui/resource_script.h"
#include "ui/window.h"

namespace ui {

class Control : public Window {
 public:
  virtual ControlKind Kind() const = 0;
};

// Static text, or a picture (SS_BITMAP / SS_ICON) showing a bitmap.
class Static : public Control {
 public:
  ControlKind Kind() const override;
  void SetBitmap(std::optional<Bitmap> image);
  const std::optional<Bitmap>& GetBitmap() const { return bitmap_; }

 protected:
  void OnPaint(Canvas& canvas) override;  // the text or the picture

 private:
  std::optional<Bitmap> bitmap_;
};

struct DrawItemState {
  Rect rect;
  bool selected = false;  // pressed
  bool focus = false;
  bool disabled = false;
};

// Push button, check box, radio button or group box, by style. An owner-drawn
// button (BS_OWNERDRAW) draws itself in DrawItem.
class Button : public Control {
 public:
  ControlKind Kind() const override;
  void SetCheck(int state);
  int GetCheck() const { return check_; }
  bool IsOwnerDrawn() const { return (GetStyle() & style::BS_TYPEMASK) == style::BS_OWNERDRAW; }

  // A click as the user makes it: mouse press, the auto check/radio
  // behaviour, then BN_CLICKED to the parent. Ignored when disabled or hidden.
  bool UserClick();

 protected:
  virtual void DrawItem(Canvas& canvas, const DrawItemState& state);
  void PaintContent(Canvas& canvas) override;

 private:
  int check_ = 0;
};

class Edit : public Control {
 public:
  ControlKind Kind() const override { return ControlKind::Edit; }
  void SetReadOnly(bool read_only) { ModifyStyle(read_only ? 0 : style::ES_READONLY, read_only ? style::ES_READONLY : 0); }
  bool IsReadOnly() const { return GetStyle() & style::ES_READONLY; }
  bool IsPassword() const { return GetStyle() & style::ES_PASSWORD; }
  // Typing: replaces the text and sends EN_CHANGE. Ignored when read-only or disabled.
  bool UserType(std::wstring text);
};

// Slider. It sends NM_CUSTOMDRAW to its parent whenever it is drawn (also
// while the thumb is dragged) and NM_RELEASEDCAPTURE when the user lets go of
// it: after a drag, a click on the channel or a key stroke. While the user
// holds it, the position is the user's: SetPos from the program is ignored.
class Slider : public Control {
 public:
  ControlKind Kind() const override { return ControlKind::Slider; }
  void SetRange(int min, int max, bool redraw = false);
  int GetRangeMin() const { return min_; }
  int GetRangeMax() const { return max_; }
  void SetPos(int pos);
  int GetPos() const { return pos_; }
  void SetTicFreq(int every);
  int GetTicFreq() const { return tic_freq_; }
  // The step of Page Up / Page Down and of a click on the channel: a fifth of the range.
  int GetPageSize() const { return std::max(1, (max_ - min_) / 5); }
  bool IsTracking() const { return tracking_; }

  // Tells the parent the slider is being drawn (NM_CUSTOMDRAW).
  void NotifyDrawn();
  // The user moves the thumb (dragging it or paging with the mouse); it is
  // redrawn at once. UserRelease ends the move.
  bool UserDrag(int pos);
  void UserRelease();
  // A navigation key held down: arrows step by one, Page Up/Down by a page,
  // Home and End to the ends. False for other keys. The key's release is UserRelease.
  bool UserKeyDown(int vk);

 protected:
  void PaintContent(Canvas& canvas) override;

 private:
  void MoveThumb(int pos);

  int min_ = 0, max_ = 100, pos_ = 0, tic_freq_ = 1;
  bool tracking_ = false;
};

// Drop-down list (and list box).
class ComboBox : public Control {
 public:
  explicit ComboBox(ControlKind kind = ControlKind::ComboBox) : kind_(kind) {}
  ControlKind Kind() const override { return kind_; }
  int AddString(std::wstring text);
  void ResetContent();
  int GetCount() const { return static_cast<int>(items_.size()); }
  std::wstring GetLBText(int index) const;
  int SetCurSel(int index);  // -1 clears; returns -1 (CB_ERR) for a bad index
  int GetCurSel() const { return cur_sel_; }
  // Choosing an item: selects it and sends CBN_SELCHANGE.
  bool UserSelect(int index);

 private:
  ControlKind kind_;
  std::vector<std::wstring> items_;
  int cur_sel_ = -1;
};

class ProgressBar : public Control {
 public:
  ControlKind Kind() const override { return ControlKind::ProgressBar; }
  void SetRange(int min, int max);
  int GetRangeMin() const { return min_; }
  int GetRangeMax() const { return max_; }
  void SetPos(int pos);
  int GetPos() const { return pos_; }

 private:
  int min_ = 0, max_ = 100, pos_ = 0;
};

// One cell as custom draw sees it; unset colours are the defaults.
struct CellDraw {
  int row = 0, column = 0;
  std::optional<Color> text, background;
};

// List view in report view: columns, rows with sub-item texts and an image,
// selection, selection mark, small-image list, extended styles.
class ListView : public Control {
 public:
  enum : unsigned { kFocused = 0x1, kSelected = 0x2 };
  enum : int { kAutoSize = -1, kAutoSizeHeader = -2 };

  ControlKind Kind() const override { return ControlKind::ListView; }
  int InsertColumn(int column, std::wstring header, int width = 0);
  int GetColumnCount() const { return static_cast<int>(columns_.size()); }
  // Removes the column with its sub-item texts.
  bool DeleteColumn(int column);
  std::wstring GetColumnText(int column) const;
  void SetColumnWidth(int column, int width);  // kAutoSize: to the widest text
  int GetColumnWidth(int column) const;

  int InsertItem(int row, std::wstring text, int image = -1);
  bool SetItemText(int row, int column, std::wstring text);
  std::wstring GetItemText(int row, int column) const;
  int GetItemImage(int row) const;
  bool DeleteItem(int row);
  void DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(rows_.size()); }
  // Sends LVN_ITEMCHANGED to the parent when a row's state changes.
  bool SetItemState(int row, unsigned state, unsigned mask);
  unsigned GetItemState(int row, unsigned mask) const;
  int GetSelectionMark() const { return selection_mark_; }
  void SetSelectionMark(int row) { selection_mark_ = row; }
  void SetExtendedStyle(Style ex) {
    if (ex != list_ex_style_) list_ex_style_ = ex, Changed();
  }
  Style GetExtendedStyle() const { return list_ex_style_; }
  void SetImageList(const ImageList* images) {
    if (images != images_) images_ = images, Changed();
  }
  const ImageList* GetImageList() const { return images_; }

  int RowHeight() const;
  int HeaderHeight() const;
  Rect GetItemRect(int row) const;
  int HitTest(Point client) const;  // row, or -1

  // Asks custom draw for every cell's colours (each paint does this).
  void ComputeCellColors();
  // Colours of a cell as the last paint decided them.
  CellDraw CellColors(int row, int column) const;
  // A click at a point: selects the row hit, then NM_CLICK to the parent.
  void UserClick(Point client);

 protected:
  // Custom draw of one cell (sub-item pre-paint); leaves the defaults unless overridden.
  virtual void OnCustomDrawCell(CellDraw& cell);
  void PaintContent(Canvas& canvas) override;

 private:
  struct Column {
    std::wstring header;
    int width = 0;
  };
  struct Row {
    std::vector<std::wstring> texts;
    int image = -1;
    unsigned state = 0;
  };
  std::vector<Column> columns_;
  std::vector<Row> rows_;
  std::vector<std::vector<CellDraw>> painted_;
  int selection_mark_ = -1;
  Style list_ex_style_ = 0;
  const ImageList* images_ = nullptr;
};

// Creates the control object for a template entry.
std::unique_ptr<Control> MakeControl(ControlKind kind);

}  // namespace ui
