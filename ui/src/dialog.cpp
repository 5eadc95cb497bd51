/*
 * Builds a dialog from its resource template. Coordinates in dialog units become pixels through
 * base units measured from the template font. The window is made hidden, each control is created
 * and given the font, and the first default push button is recorded. Then OnInitDialog and the
 * default focus run, and the window shows if the template asks. Create runs Build on the GUI
 * thread. DoModal disables the owning top-level window and loops until EndDialog or destruction,
 * then tears everything down. SubclassDlgItem swaps a built control for a caller's instance.
 */
#include "ui/dialog.h"

#include <algorithm>

#include "ui/app.h"
#include "ui/backend.h"
#include "ui/dialog_manager.h"
#include "ui/resources.h"

namespace ui {

namespace {

// The 64-bit product avoids overflow, and rounding is half away from zero. (7,6,4) gives 44/4 =
// 11, and (-7,6,4) gives -11.
int MulDivRound(int value, int mul, int div) {
  long long p = static_cast<long long>(value) * mul;
  return static_cast<int>(p >= 0 ? (p + div / 2) / div : -((-p + div / 2) / div));
}

}  // namespace

FontMetrics DialogBaseUnits(const Font& font) {
  // As the system does for a dialog font: the average advance of the 52 Latin
  // letters, rounded half up, and the font's cell height.
  const int letters = CurrentBackend().TextExtent(font, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz").cx;
  // A 312-pixel run gives 312/26 = 12, then (12+1)/2 = 6. A 338-pixel run gives 13, then 7.
  return {(letters / 26 + 1) / 2, CurrentBackend().Metrics(font).height};
}

Rect DialogUnitsToPixels(const Rect& du, const FontMetrics& base) {
  // x scales by width/4 and y by height/8. With base (6,13), left 10 becomes 15 and top 8 becomes
  // 13.
  return {MulDivRound(du.left, base.avg_char_width, 4), MulDivRound(du.top, base.height, 8),
          MulDivRound(du.right, base.avg_char_width, 4), MulDivRound(du.bottom, base.height, 8)};
}

Rect Dialog::MapDialogRect(const Rect& dialog_units) const { return DialogUnitsToPixels(dialog_units, units_); }

bool Dialog::Build(Window* parent) {
  // The error is reset on each call. An already built dialog returns true without rebuilding.
  error_.clear();
  if (IsWindow()) return true;
  const DialogTemplate* t = resources::Dialog(template_id_);
  if (!t) {
    // The resources' own error is preferred over the generic message.
    error_ = resources::DialogError(template_id_).value_or("no dialog template " + std::to_string(template_id_) +
                                                           " in " + resources::Directory().string());
    return false;
  }
  Font font = Font::Points(t->font_face, t->font_points * 10, t->font_weight);
  units_ = DialogBaseUnits(font);
  Rect rect = MapDialogRect({t->x, t->y, t->x + t->cx, t->y + t->cy});
  // A child keeps the parent's client coordinates. A top-level dialog with a parent is shifted by
  // the parent's client origin on screen.
  bool child = parent && (t->style & style::WS_CHILD);
  if (parent && !child) {
    Point origin = parent->ClientToScreen({0, 0});
    rect = rect.Offset(origin.x, origin.y);
  }
  // Controls are made before the dialog shows itself, so it appears whole.
  if (!Window::Create(parent, 0, t->caption, t->style & ~style::WS_VISIBLE, rect, t->ex_style)) return false;
  SetFont(font, false);
  for (const ControlTemplate& c : t->controls) {
    auto control = MakeControl(c.kind);
    control->Create(this, c.id, c.text, c.style, MapDialogRect({c.x, c.y, c.x + c.cx, c.y + c.cy}), c.ex_style);
    control->SetFont(font, false);
    if (c.image_id) {
      auto* picture = dynamic_cast<Static*>(control.get());
      if (picture && (c.style & style::SS_TYPEMASK) == style::SS_ICON)
        picture->SetBitmap(LoadIconResource(*c.image_id, 32, 32));
      else if (picture)
        picture->SetBitmap(LoadBitmapResource(*c.image_id));
    }
    // Only the first BS_DEFPUSHBUTTON counts, and only while no default id is already set.
    if (!def_id_ && c.kind == ControlKind::Button && (c.style & style::BS_TYPEMASK) == style::BS_DEFPUSHBUTTON)
      def_id_ = c.id;
    owned_.push_back(std::move(control));
  }
  // A top-level dialog whose initialisation asks for it gets the default focus.
  if (OnInitDialog() && !(GetStyle() & style::WS_CHILD)) FocusFirstTabItem(*this);
  if (t->style & style::WS_VISIBLE) ShowWindow(true);
  return true;
}

bool Dialog::Create(Window* parent) {
  bool ok = false;
  RunOnGuiThread([&] { ok = Build(parent); });
  return ok;
}

int Dialog::DoModal(Window* parent) {
  modal_ = true;
  ended_ = false;
  result_ = -1;
  // A failed build returns -1 with modal_ cleared.
  if (!Build(parent)) {
    modal_ = false;
    return -1;
  }
  Window* owner = parent;
  while (owner && (owner->GetStyle() & style::WS_CHILD) && owner->GetParent()) owner = owner->GetParent();
  // Only an owner this call disabled is re-enabled.
  bool owner_was_enabled = owner && owner->IsWindowEnabled();
  if (owner_was_enabled) owner->EnableWindow(false);
  ShowWindow(true);
  // Destroying the window also ends the loop; result_ stays -1 unless EndDialog set it.
  RunUntil([this] { return ended_ || !IsWindow(); });
  if (owner_was_enabled) owner->EnableWindow(true);
  DestroyWindow();
  // Controls are freed with the window, so a later DoModal rebuilds from the template.
  owned_.clear();
  modal_ = false;
  return result_;
}

void Dialog::EndDialog(int result) {
  if (modal_) {
    result_ = result;
    ended_ = true;
    // Wakes the loop so RunUntil checks ended_ again.
    CurrentBackend().Wake();
  } else {
    // A modeless dialog is only hidden, not destroyed.
    ShowWindow(false);
  }
}

bool Dialog::SubclassDlgItem(int id, Control& control) {
  auto* old = dynamic_cast<Control*>(GetDlgItem(id));
  // The replacement must be the same kind and not yet created.
  if (!old || old->Kind() != control.Kind() || control.IsWindow()) return false;
  auto it = std::find_if(owned_.begin(), owned_.end(), [&](const auto& p) { return p.get() == old; });
  bool shown = old->IsShown();
  // The replacement takes the old control's place, state and position among its siblings.
  control.Create(this, id, old->GetWindowText(), old->GetStyle(), old->RectInParent(), old->GetExStyle());
  control.SetFont(old->GetFont(), false);
  if (auto* s = dynamic_cast<Static*>(old)) static_cast<Static&>(control).SetBitmap(s->GetBitmap());
  auto& siblings = children_;
  // Create added the new control as the last child. It is removed there and put in the old
  // control's slot, keeping tab order.
  siblings.pop_back();
  std::replace(siblings.begin(), siblings.end(), static_cast<Window*>(old), static_cast<Window*>(&control));
  old->parent_ = nullptr;
  old->DestroyWindow();
  // The old control is freed only if the dialog owned it.
  if (it != owned_.end()) owned_.erase(it);
  control.ShowWindow(shown);
  return true;
}

void Dialog::OnCommand(int id, int) {
  // Other ids are ignored here.
  if (id == IDOK) OnOK();
  else if (id == IDCANCEL) OnCancel();
}

int Dialog::MessageBox(const std::wstring& text, unsigned type) { return ui::MessageBox(this, text, AppName(), type); }

}  // namespace ui
