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

void SendCommand(Window& control, int code) {
  if (Window* parent = control.GetParent()) parent->Command(control.GetDlgCtrlID(), code);
}

bool TakesInput(const Window& w) { return w.IsWindowVisible() && w.IsWindowEnabled(); }

}  // namespace

// ---- Static ---------------------------------------------------------------

ControlKind Static::Kind() const {
  Style type = GetStyle() & style::SS_TYPEMASK;
  return type == style::SS_BITMAP || type == style::SS_ICON ? ControlKind::Picture : ControlKind::Static;
}

void Static::SetBitmap(std::optional<Bitmap> image) {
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
  if (!TakesInput(*this) || Kind() == ControlKind::GroupBox) return false;
  Rect r = GetClientRect();
  LButtonDown({r.Width() / 2, r.Height() / 2});
  Style type = GetStyle() & style::BS_TYPEMASK;
  if (type == style::BS_AUTOCHECKBOX) SetCheck(check_ ? 0 : 1);
  if (type == style::BS_AUTORADIOBUTTON && GetParent()) {
    // Unchecks the other radios of its group: from the WS_GROUP control before it to the next one.
    const auto& siblings = GetParent()->Children();
    auto self = std::find(siblings.begin(), siblings.end(), this);
    auto first = self;
    while (first != siblings.begin() && !((*first)->GetStyle() & style::WS_GROUP)) --first;
    for (auto it = first; it != siblings.end(); ++it) {
      if (it != first && ((*it)->GetStyle() & style::WS_GROUP)) break;
      if (auto* radio = dynamic_cast<Button*>(*it); radio && radio->Kind() == ControlKind::Radio)
        radio->SetCheck(radio == this ? 1 : 0);
    }
  }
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
  DrawItem(canvas, DrawItemState{GetClientRect(), false, HasFocus(), !IsWindowEnabled()});
}

// ---- Edit -----------------------------------------------------------------

bool Edit::UserType(std::wstring text) {
  if (!TakesInput(*this) || IsReadOnly()) return false;
  SetWindowText(std::move(text));
  SendCommand(*this, EN_CHANGE);
  return true;
}

// ---- Slider ---------------------------------------------------------------

void Slider::SetRange(int min, int max, bool redraw) {
  min_ = min;
  max_ = max;
  pos_ = std::clamp(pos_, min_, std::max(min_, max_));
  Changed();
  if (redraw) Invalidate(false);
}

void Slider::SetPos(int pos) {
  pos_ = std::clamp(pos, min_, std::max(min_, max_));
  Changed();
  Invalidate(false);
}

bool Slider::UserDrag(int pos) {
  if (!TakesInput(*this)) return false;
  SetPos(pos);
  UpdateWindow();
  return true;
}

void Slider::UserRelease() {
  if (Window* parent = GetParent()) parent->SendNotify(GetDlgCtrlID(), NotifyOf(NM_RELEASEDCAPTURE));
}

void Slider::NotifyDrawn() {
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
  items_.clear();
  cur_sel_ = -1;
  Changed();
}

std::wstring ComboBox::GetLBText(int index) const {
  return index >= 0 && index < GetCount() ? items_[index] : std::wstring();
}

int ComboBox::SetCurSel(int index) {
  if (index < -1 || index >= GetCount()) {
    cur_sel_ = -1;
    Changed();
    return -1;
  }
  cur_sel_ = index;
  Changed();
  return index;
}

bool ComboBox::UserSelect(int index) {
  if (!TakesInput(*this) || index < 0 || index >= GetCount()) return false;
  SetCurSel(index);
  SendCommand(*this, CBN_SELCHANGE);
  return true;
}

// ---- ProgressBar ----------------------------------------------------------

void ProgressBar::SetPos(int pos) {
  pos_ = std::clamp(pos, min_, std::max(min_, max_));
  Changed();
}

// ---- Factory --------------------------------------------------------------

std::unique_ptr<Control> MakeControl(ControlKind kind) {
  switch (kind) {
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
