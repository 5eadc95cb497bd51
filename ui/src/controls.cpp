/*
 * Holds the state of the standard controls. Each setter returns early on a no-op and otherwise
 * calls Changed(), and some also call Invalidate(). The User* methods act as the user would: they
 * refuse when the control is hidden or disabled, update state through the same setters, then tell
 * the parent via Command or SendNotify. MakeControl maps each ControlKind to a class, with several
 * kinds sharing one.
 */
#include "ui/controls.h"

#include <algorithm>

#include "ui/app.h"
#include "ui/backend.h"

namespace ui {

namespace {

struct Notify NotifyOf(int code) {
  struct Notify n;
  n.code = code;
  return n;
}

// The control's id and the code go to the parent. A control without a parent notifies nobody.
void SendCommand(Window& control, int code) {
  if (Window* parent = control.GetParent()) parent->Command(control.GetDlgCtrlID(), code);
}

// Gate used by every User* method below.
bool TakesInput(const Window& w) { return w.IsWindowVisible() && w.IsWindowEnabled(); }

}  // namespace

// ---- Static ---------------------------------------------------------------

ControlKind Static::Kind() const {
  // SS_BITMAP and SS_ICON statics report Picture, which OnPaint uses to draw the bitmap instead of
  // text.
  Style type = GetStyle() & style::SS_TYPEMASK;
  return type == style::SS_BITMAP || type == style::SS_ICON ? ControlKind::Picture : ControlKind::Static;
}

void Static::SetBitmap(std::optional<Bitmap> image) {
  // An equal image causes no Changed() or repaint.
  if (image == bitmap_) return;
  bitmap_ = std::move(image);
  Changed();
  Invalidate(true);
}

void Static::OnPaint(Canvas& canvas) {
  if (Kind() == ControlKind::Picture) {
    if (bitmap_) canvas.DrawBitmap({0, 0}, *bitmap_);
    return;
  }
  Style align = GetStyle() & style::SS_TYPEMASK;
  // Any type besides SS_CENTER and SS_RIGHT draws left-aligned.
  unsigned format = align == style::SS_CENTER ? DT_CENTER : align == style::SS_RIGHT ? DT_RIGHT : DT_LEFT;
  canvas.SetBkTransparent(true);
  canvas.SetTextColor(IsWindowEnabled() ? kButtonText : kGrayText);
  canvas.DrawText(GetClientRect(), GetWindowText(), format | DT_WORDBREAK);
}

// ---- Button ---------------------------------------------------------------

ControlKind Button::Kind() const {
  switch (GetStyle() & style::BS_TYPEMASK) {
    case style::BS_GROUPBOX: return ControlKind::GroupBox;
    case style::BS_CHECKBOX: case style::BS_AUTOCHECKBOX: case style::BS_3STATE: case style::BS_AUTO3STATE:
      return ControlKind::CheckBox;
    case style::BS_RADIOBUTTON: case style::BS_AUTORADIOBUTTON: return ControlKind::Radio;
    default: return ControlKind::Button;
  }
}

void Button::SetCheck(int state) {
  if (check_ == state) return;
  check_ = state;
  Changed();
}

bool Button::UserClick() {
  // Group boxes refuse clicks, and nothing is sent.
  if (!TakesInput(*this) || Kind() == ControlKind::GroupBox) return false;
  Rect r = GetClientRect();
  // The press goes to the client centre so the control's own press handling runs as for a real
  // click.
  LButtonDown({r.Width() / 2, r.Height() / 2});
  Style type = GetStyle() & style::BS_TYPEMASK;
  // Only BS_AUTOCHECKBOX toggles here. Other check box styles, BS_AUTO3STATE included, keep their
  // state.
  if (type == style::BS_AUTOCHECKBOX) SetCheck(check_ ? 0 : 1);
  if (type == style::BS_AUTORADIOBUTTON && GetParent()) {
    // Unchecks the other radios of its group: from the WS_GROUP control before it to the next one.
    const auto& siblings = GetParent()->Children();
    auto self = std::find(siblings.begin(), siblings.end(), this);
    // Siblings [G(WS_GROUP) r1 r2 H(WS_GROUP) r3], clicking r2: the walk back stops at G, the
    // forward loop stops before H. r2 is checked, and r1 (and G if a radio) are unchecked. The
    // walk back also stops at the first child without WS_GROUP.
    auto first = self;
    while (first != siblings.begin() && !((*first)->GetStyle() & style::WS_GROUP)) --first;
    for (auto it = first; it != siblings.end(); ++it) {
      if (it != first && ((*it)->GetStyle() & style::WS_GROUP)) break;
      if (auto* radio = dynamic_cast<Button*>(*it); radio && radio->Kind() == ControlKind::Radio)
        radio->SetCheck(radio == this ? 1 : 0);
    }
  }
  // Focus is set before BN_CLICKED, so the parent's handler sees this control focused.
  SetFocus();
  SendCommand(*this, BN_CLICKED);
  return true;
}

void Button::DrawItem(Canvas&, const DrawItemState&) {}

void Button::PaintContent(Canvas& canvas) {
  if (!IsOwnerDrawn()) {
    OnPaint(canvas);
    return;
  }
  // Owner-drawn buttons get their client rect, focus and disabled state through DrawItem instead
  // of the standard painting.
  DrawItem(canvas, DrawItemState{GetClientRect(), false, HasFocus(), !IsWindowEnabled()});
}

// ---- Edit -----------------------------------------------------------------

bool Edit::UserType(std::wstring text) {
  // Refused input leaves the text untouched and sends no EN_CHANGE.
  if (!TakesInput(*this) || IsReadOnly()) return false;
  SetWindowText(std::move(text));
  SendCommand(*this, EN_CHANGE);
  return true;
}

// ---- Slider ---------------------------------------------------------------

void Slider::SetRange(int min, int max, bool redraw) {
  // The position is pulled into the new range, and a max below min counts as min. With pos 50,
  // SetRange(0,10) gives 10, and SetRange(5,3) gives 5.
  const int pos = std::clamp(pos_, min, std::max(min, max));
  if (min == min_ && max == max_ && pos == pos_) return;
  min_ = min;
  max_ = max;
  pos_ = pos;
  Changed();
  if (redraw) Invalidate(false);
}

void Slider::SetPos(int pos) {
  // While the user drags, program positions are ignored so the thumb stays where the user holds
  // it. UserRelease ends this.
  if (!tracking_) MoveThumb(pos);
}

void Slider::MoveThumb(int pos) {
  pos = std::clamp(pos, min_, std::max(min_, max_));
  if (pos == pos_) return;
  pos_ = pos;
  Changed();
  Invalidate(false);
}

void Slider::SetTicFreq(int every) {
  if (every == tic_freq_) return;
  tic_freq_ = every;
  Changed();
}

bool Slider::UserDrag(int pos) {
  if (!TakesInput(*this)) return false;
  // Set before the move so SetPos calls during the drag are ignored. UpdateWindow repaints at
  // once.
  tracking_ = true;
  MoveThumb(pos);
  UpdateWindow();
  return true;
}

bool Slider::UserKeyDown(int vk) {
  // Left and Up step down, Right and Down step up, and Page keys step by GetPageSize. Overshoot is
  // clamped in MoveThumb. Keys go through UserDrag, so they also leave tracking_ set until
  // UserRelease.
  int pos = pos_;
  switch (vk) {
    case VK_LEFT: case VK_UP: pos -= 1; break;
    case VK_RIGHT: case VK_DOWN: pos += 1; break;
    case VK_PRIOR: pos -= GetPageSize(); break;
    case VK_NEXT: pos += GetPageSize(); break;
    case VK_HOME: pos = min_; break;
    case VK_END: pos = max_; break;
    default: return false;
  }
  return UserDrag(pos);
}

// The page hears of the release (also of a click on the thumb that moved
// nothing) with the position the user left, and may then set its own.
void Slider::UserRelease() {
  // Cleared before notifying so a SetPos from the page's handler takes effect.
  tracking_ = false;
  if (Window* parent = GetParent()) parent->SendNotify(GetDlgCtrlID(), NotifyOf(NM_RELEASEDCAPTURE));
}

void Slider::NotifyDrawn() {
  // Sent after every paint, from PaintContent.
  if (Window* parent = GetParent()) parent->SendNotify(GetDlgCtrlID(), NotifyOf(NM_CUSTOMDRAW));
}

void Slider::PaintContent(Canvas& canvas) {
  OnPaint(canvas);
  NotifyDrawn();
}

// ---- ComboBox -------------------------------------------------------------

int ComboBox::AddString(std::wstring text) {
  items_.push_back(std::move(text));
  Changed();
  return GetCount() - 1;
}

void ComboBox::ResetContent() {
  // Already empty with no selection means nothing changes and there is no Changed().
  if (items_.empty() && cur_sel_ == -1) return;
  items_.clear();
  cur_sel_ = -1;
  Changed();
}

std::wstring ComboBox::GetLBText(int index) const {
  // Out-of-range indexes give an empty string.
  return index >= 0 && index < GetCount() ? items_[index] : std::wstring();
}

int ComboBox::SetCurSel(int index) {
  // -1 clears the selection, and so does any other out-of-range index. With 3 items, SetCurSel(5)
  // returns -1.
  const bool valid = index >= -1 && index < GetCount();
  const int selection = valid ? index : -1;
  if (selection != cur_sel_) {
    cur_sel_ = selection;
    Changed();
  }
  return selection;
}

bool ComboBox::UserSelect(int index) {
  // Reselecting the current item still sends CBN_SELCHANGE.
  if (!TakesInput(*this) || index < 0 || index >= GetCount()) return false;
  SetCurSel(index);
  SendCommand(*this, CBN_SELCHANGE);
  return true;
}

// ---- ProgressBar ----------------------------------------------------------

void ProgressBar::SetRange(int min, int max) {
  if (min == min_ && max == max_) return;
  min_ = min, max_ = max;
  Changed();
}

void ProgressBar::SetPos(int pos) {
  // Same clamp as the slider, so a max below min pins to min.
  pos = std::clamp(pos, min_, std::max(min_, max_));
  if (pos == pos_) return;
  pos_ = pos;
  Changed();
}

// ---- Factory --------------------------------------------------------------

std::unique_ptr<Control> MakeControl(ControlKind kind) {
  switch (kind) {
    // ComboBox receives the kind to tell a combo from a list box. An unlisted kind gets nullptr.
    case ControlKind::Static: case ControlKind::Picture: return std::make_unique<Static>();
    case ControlKind::Button: case ControlKind::CheckBox: case ControlKind::Radio: case ControlKind::GroupBox:
      return std::make_unique<Button>();
    case ControlKind::Edit: return std::make_unique<Edit>();
    case ControlKind::ComboBox: case ControlKind::ListBox: return std::make_unique<ComboBox>(kind);
    case ControlKind::ListView: return std::make_unique<ListView>();
    case ControlKind::Slider: return std::make_unique<Slider>();
    case ControlKind::ProgressBar: return std::make_unique<ProgressBar>();
  }
  return nullptr;
}

}  // namespace ui
