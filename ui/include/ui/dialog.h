// Dialogs created from templates: modeless (Create) or modal (DoModal).
#pragma once
#include <string>

#include "ui/controls.h"
#include "ui/resource_script.h"
#include "ui/window.h"

namespace ui {

class Dialog : public Window {
 public:
  explicit Dialog(int template_id) : template_id_(template_id) {}

  // Modeless: builds the window and its controls, then OnInitDialog. False
  // (with LastError) when the template is missing or malformed; then nothing exists.
  bool Create(Window* parent);
  // Modal: as Create, then runs messages until EndDialog; its result, or -1
  // when the dialog cannot be created.
  int DoModal(Window* parent = nullptr);
  // Modal: ends the loop with `result`. Modeless: hides the dialog.
  void EndDialog(int result);
  bool IsModal() const { return modal_; }
  int TemplateId() const { return template_id_; }
  const std::string& LastError() const { return error_; }

  // Puts `control` (a member of the page) in place of the template's control
  // with this id, keeping its state; the page's object then receives its
  // handlers. Kinds must match. False when there is no such control.
  bool SubclassDlgItem(int id, Control& control);
  // OK box (or Yes/No) with the program's name as caption.
  int MessageBox(const std::wstring& text, unsigned type = 0);
  // The default push button's id (DM_GETDEFID): the template's BS_DEFPUSHBUTTON,
  // or 0. The focused push button is the default while it has the focus.
  int GetDefID() const;
  void SetDefID(int id);
  // The control inside it that last had the focus (nullptr: none yet), which
  // the focus goes back to when the dialog is given it.
  Window* LastFocus() const;
  void RememberFocus(const Window& control) { last_focus_ = control.GetHandle(); }

  // Pixels of a rectangle in this dialog's dialog units.
  Rect MapDialogRect(const Rect& dialog_units) const;
  const FontMetrics& BaseUnits() const { return units_; }

 protected:
  virtual bool OnInitDialog() { return true; }
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  void OnCommand(int id, int code) override;  // IDOK/IDCANCEL to OnOK/OnCancel
  void OnClose() override { OnCancel(); }

 private:
  bool Build(Window* parent);

  int template_id_;
  bool modal_ = false;
  bool ended_ = false;
  int result_ = 0;
  int def_id_ = 0;
  Handle last_focus_ = 0;
  FontMetrics units_;
  std::string error_;
  std::vector<std::unique_ptr<Control>> owned_;
};

// The base units of a dialog font: horizontal dialog units are a quarter of
// its width, vertical ones an eighth of its height.
FontMetrics DialogBaseUnits(const Font& font);
// Dialog units to pixels for a font's metrics, rounding as the system does.
Rect DialogUnitsToPixels(const Rect& dialog_units, const FontMetrics& base);

}  // namespace ui
