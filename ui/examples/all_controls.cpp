// Opens the dialog with every control kind of the dialog layer.
//   ui_example                 Qt backend (a desktop, or QT_QPA_PLATFORM=offscreen);
//                              on Windows the native backend
//   ui_example --png FILE      render the dialog to FILE and exit
//   ui_example --headless      headless backend: prints what the dialog drew
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "ui/dialog.h"
#include "ui/headless.h"
#include "ui/resources.h"
#ifdef VELMORA_HAVE_QT
#include "ui/qt_backend.h"
#endif
#ifdef VELMORA_HAVE_WIN32
#include "ui/win32_backend.h"
#endif

namespace {

// The IDC_* values count up from 501 in the order listed, so inserting a name shifts every later
// id. The dialog resource with id 500 must give its controls these same numbers.
enum {
  IDD_ALL_CONTROLS = 500, IDC_TEXT, IDC_PICTURE, IDC_PUSH, IDC_OWNER_DRAWN, IDC_CHECK, IDC_RADIO_A, IDC_RADIO_B,
  IDC_GROUP, IDC_EDIT, IDC_PASSWORD, IDC_SLIDER, IDC_COMBO, IDC_LIST, IDC_PROGRESS, IDC_CANVAS
};

// A square painted through the canvas: shapes, lines and text.
class Drawing : public ui::Static {
 protected:
  // Paints the whole client area blue, then a white ellipse inset 6 pixels on each side, a
  // diagonal from bottom-left to top-right and a centred yellow "1". On the headless backend this
  // records four drawing operations.
  void OnPaint(ui::Canvas& canvas) override {
    ui::Rect r = GetClientRect();
    canvas.FillRect(r, ui::Rgb(0, 0, 250));
    canvas.SetPen({ui::Rgb(255, 255, 255), 1});
    canvas.Ellipse(r.Deflate(6, 6));
    // The -1 keeps both ends of the diagonal one pixel in from r.right and r.bottom.
    canvas.MoveTo({r.left, r.bottom - 1});
    canvas.LineTo({r.right - 1, r.top});
    canvas.SetBkTransparent(true);
    canvas.SetTextColor(ui::Rgb(255, 255, 0));
    canvas.SetTextAlign(ui::TextAlign::Center);
    // With Center alignment x is the middle of the text and y its top, so subtracting 6 lifts the
    // label above the centre of the client area.
    canvas.TextOut({r.Width() / 2, r.Height() / 2 - 6}, L"1");
  }
};

class OwnerButton : public ui::Button {
 protected:
  // The check state serves as a latched pressed state: 1 draws a sunken edge and 0 a raised one,
  // with the caption centred on a single line over it.
  void DrawItem(ui::Canvas& canvas, const ui::DrawItemState& state) override {
    canvas.DrawEdge(state.rect, GetCheck() ? ui::Edge::Sunken : ui::Edge::Raised);
    canvas.SetBkTransparent(true);
    canvas.DrawText(state.rect, GetWindowText(), ui::DT_CENTER | ui::DT_VCENTER | ui::DT_SINGLELINE);
  }
  // Each press toggles the check and invalidates the button, so the next paint runs DrawItem with
  // the other edge. Nothing undoes it on release, so the button acts as a toggle.
  void OnLButtonDown(ui::Point) override { SetCheck(!GetCheck()), Invalidate(true); }
};

class AllControls : public ui::Dialog {
 public:
  AllControls() : Dialog(IDD_ALL_CONTROLS) {}

 protected:
  bool OnInitDialog() override {
    // Attaching these members to the template's controls makes their OnPaint and DrawItem
    // overrides run. Because they are members, they live as long as the dialog does.
    SubclassDlgItem(IDC_CANVAS, drawing_);
    SubclassDlgItem(IDC_OWNER_DRAWN, owner_);
    Item<ui::Button>(IDC_CHECK).SetCheck(1);
    Item<ui::Button>(IDC_RADIO_A).SetCheck(1);
    // This text lasts only until the slider is first drawn, when OnNotify overwrites it with
    // "150".
    Item<ui::Edit>(IDC_EDIT).SetWindowText(L"1.50");
    Item<ui::Edit>(IDC_PASSWORD).SetWindowText(L"secret");
    auto& slider = Item<ui::Slider>(IDC_SLIDER);
    slider.SetRange(0, 15);
    slider.SetPos(4);
    auto& combo = Item<ui::ComboBox>(IDC_COMBO);
    for (const wchar_t* s : {L"Lowest--100", L"200", L"Normal--600"}) combo.AddString(s);
    // Index 2 selects the third string added.
    combo.SetCurSel(2);
    auto& list = Item<ui::ListView>(IDC_LIST);
    list.SetExtendedStyle(ui::style::LVS_EX_GRIDLINES | ui::style::LVS_EX_FULLROWSELECT);
    list.InsertColumn(0, L"Address", 60);
    list.InsertColumn(1, L"Value", 60);
    // Four rows: column 0 shows the row index and column 1 that index times 100 (0, 100, 200,
    // 300).
    for (int r = 0; r < 4; ++r) {
      list.InsertItem(r, std::to_wstring(r));
      list.SetItemText(r, 1, std::to_wstring(r * 100));
    }
    auto& progress = Item<ui::ProgressBar>(IDC_PROGRESS);
    progress.SetRange(0, 73);
    progress.SetPos(40);
    return true;
  }
  void OnCommand(int id, int code) override {
    if (id == IDC_PUSH) MessageBox(L"Push pressed.");
    // Every command, IDC_PUSH included, still reaches Dialog's own handling.
    Dialog::OnCommand(id, code);
  }
  ui::LResult OnNotify(int id, const ui::Notify& n) override;

 private:
  Drawing drawing_;
  OwnerButton owner_;
};

ui::LResult AllControls::OnNotify(int id, const ui::Notify& n) {
  // The slider sends NM_CUSTOMDRAW on every draw, also during a drag, so the edit follows the
  // thumb. The value is 25 × pos + 50: pos 4 gives (1000 + 500) / 10 = 150, and the range 0..15
  // spans 50 to 425.
  if (id == IDC_SLIDER && n.code == ui::NM_CUSTOMDRAW)
    Item<ui::Edit>(IDC_EDIT).SetWindowText(std::to_wstring((Item<ui::Slider>(IDC_SLIDER).GetPos() * 250 + 500) / 10));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // --headless counts only as the first argument, and --png only when a file follows it. Otherwise
  // png stays null, and both flags can never hold at once.
  bool headless = argc > 1 && std::strcmp(argv[1], "--headless") == 0;
  const char* png = argc > 2 && std::strcmp(argv[1], "--png") == 0 ? argv[2] : nullptr;
  // A VELMORA_RESOURCES setting in the environment takes precedence over the compiled-in
  // directory.
  if (!std::getenv("VELMORA_RESOURCES")) ui::resources::SetDirectory(VELMORA_EXAMPLE_RESOURCES);
  ui::SetAppName(L"ui example");
#if defined(VELMORA_HAVE_QT)
  if (!headless) ui::qt::Install(argc, argv);
#elif defined(VELMORA_HAVE_WIN32)
  if (!headless) ui::win32::Install();
#else
  // With no GUI backend compiled in, the default headless backend is the only one left.
  headless = true;
#endif
  AllControls dialog;
  // Both of these paths create the dialog modelessly, so main keeps control after showing it.
  if (headless || png) {
    if (!dialog.Create(nullptr)) {
      std::cerr << dialog.LastError() << "\n";
      return 1;
    }
    dialog.ShowWindow(true);
    // One pass handles everything due, paints of invalidated windows included, so every child has
    // drawn before the PNG is saved or the drawings are counted.
    ui::PumpMessages();
#if defined(VELMORA_HAVE_QT)
    if (png) return ui::qt::SaveWindowPng(dialog, png) ? 0 : 1;
#elif defined(VELMORA_HAVE_WIN32)
    if (png) return ui::win32::SaveWindowPng(dialog, png) ? 0 : 1;
#endif
    // Without a GUI backend, a --png request also ends up here.
    for (ui::Window* child : dialog.Children())
      std::cout << "control " << child->GetDlgCtrlID() << ": " << ui::headless::Drawing(*child).size()
                << " drawing operations\n";
    return 0;
  }
  // Any negative result counts as failure and exits 1; every other result exits 0.
  int result = dialog.DoModal();
  if (result < 0) std::cerr << dialog.LastError() << "\n";
  return result < 0 ? 1 : 0;
}
