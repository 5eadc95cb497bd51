/*
 * Shows and writes the active resistive controller's four edge compensations. kEdges ties each
 * edge's slider, edit, step buttons, parameter slot, library setter and getter together, so every
 * handler works on an edge index. ShowPage loads the values from ResTouchParams. Slider releases
 * and step buttons go through WriteEdge, which writes, reads back and keeps the read-back value in
 * values_, ResTouchParams and the slider.
 */
#include "EdgeDlg.h"

#include <string>

#include "AppState.h"
#include "LibraryLock.h"
#include "ResAccess.h"
#include "resource.h"

namespace {

constexpr int kMaxEdge = 500;

// One edge's controls, its slot in ResTouchParams, and the library calls that set and get it by
// 0-based controller index.
struct EdgeControls {
  int slider, field, decrease, increase;
  ResParam param;
  int (*set)(int, int);
  long (*get)(int);
};
constexpr EdgeControls kEdges[] = {
    {IDC_UP_EDGE_SLIDER, IDC_UP_EDGE_EDIT, IDC_SMALL_BTN1, IDC_LARGE_BTN1, UpEdgeValue, SetUpEdgeByIndex,
     GetUpEdgeByIndex},
    {IDC_LEFT_EDGE_SLIDER, IDC_LEFT_EDGE_EDIT, IDC_SMALL_BTN2, IDC_LARGE_BTN2, LeftEdgeValue, SetLeftEdgeByIndex,
     GetLeftEdgeByIndex},
    {IDC_RIGHT_EDGE_SLIDER, IDC_RIGHT_EDGE_EDIT, IDC_SMALL_BTN3, IDC_LARGE_BTN3, RightEdgeValue, SetRightEdgeByIndex,
     GetRightEdgeByIndex},
    {IDC_BOTTOM_EDGE_SLIDER, IDC_BOTTOM_EDGE_EDIT, IDC_SMALL_BTN4, IDC_LARGE_BTN4, DownEdgeValue, SetDownEdgeByIndex,
     GetDownEdgeByIndex},
};
constexpr int kEdgeCount = static_cast<int>(std::size(kEdges));

const Caption kCaptions[] = {
    {IDC_COMPESATION_STATIC, L"COMPESATION_PAGE", L"IDC_COMPESATION_STATIC"},
    {IDC_UP_EDGE, L"COMPESATION_PAGE", L"IDC_UP_EDGE"},
    {IDC_LEFT_EDGE, L"COMPESATION_PAGE", L"IDC_LEFT_EDGE"},
    {IDC_RIGHT_EDGE, L"COMPESATION_PAGE", L"IDC_RIGHT_EDGE"},
    {IDC_BOTTOM_EDGE, L"COMPESATION_PAGE", L"IDC_BOTTOM_EDGE"},
    {IDC_SMALL_BTN1, L"COMPESATION_PAGE", L"IDC_SMALL_BTN1"},
    {IDC_SMALL_BTN2, L"COMPESATION_PAGE", L"IDC_SMALL_BTN2"},
    {IDC_SMALL_BTN3, L"COMPESATION_PAGE", L"IDC_SMALL_BTN3"},
    {IDC_SMALL_BTN4, L"COMPESATION_PAGE", L"IDC_SMALL_BTN4"},
    {IDC_LARGE_BTN1, L"COMPESATION_PAGE", L"IDC_LARGE_BTN1"},
    {IDC_LARGE_BTN2, L"COMPESATION_PAGE", L"IDC_LARGE_BTN2"},
    {IDC_LARGE_BTN3, L"COMPESATION_PAGE", L"IDC_LARGE_BTN3"},
    {IDC_LARGE_BTN4, L"COMPESATION_PAGE", L"IDC_LARGE_BTN4"},
};

}  // namespace

EdgeDlg::EdgeDlg() : SettingsPage(IDD_EDGE_DLG) {}

bool EdgeDlg::OnInitDialog() {
  // Every slider gets the 0..500 range before the base class initialises the page.
  for (const EdgeControls& edge : kEdges) Item<ui::Slider>(edge.slider).SetRange(0, kMaxEdge);
  return SettingsPage::OnInitDialog();
}

void EdgeDlg::UpdateGUILanguage() {
  ApplyCaptions(kCaptions);
  ApplyFontToAll();
}

// The page always shows the active resistive controller's edge values.
void EdgeDlg::ShowPage() {
  // Without an active controller, or with PCTFlag set, every edge shows 0 and its slider and step
  // buttons are disabled.
  const bool active = ActiveDevice > 0 && PCTFlag == 0;
  for (int e = 0; e < kEdgeCount; ++e) {
    const EdgeControls& edge = kEdges[e];
    values_[e] = static_cast<std::int16_t>(active ? ResTouchParams[edge.param] : 0);
    EnableItems({edge.slider, edge.decrease, edge.increase}, active);
    Item<ui::Slider>(edge.slider).SetPos(values_[e]);
    GetDlgItem(edge.field)->SetWindowText(std::to_wstring(values_[e]));
  }
}

void EdgeDlg::OnCommand(int id, int code) {
  // Only clicks are matched against the step buttons; everything else goes to the base page.
  if (code == ui::BN_CLICKED)
    for (int e = 0; e < kEdgeCount; ++e) {
      if (id == kEdges[e].decrease) return Step(e, id, -1);
      if (id == kEdges[e].increase) return Step(e, id, +1);
    }
  SettingsPage::OnCommand(id, code);
}

ui::LResult EdgeDlg::OnNotify(int id, const ui::Notify& n) {
  for (int e = 0; e < kEdgeCount; ++e) {
    if (id != kEdges[e].slider) continue;
    // The field follows the thumb while it moves; the controller hears of it once, at the release.
    if (n.code == ui::NM_CUSTOMDRAW)
      GetDlgItem(kEdges[e].field)->SetWindowText(std::to_wstring(Item<ui::Slider>(id).GetPos()));
    if (n.code == ui::NM_RELEASEDCAPTURE) SliderReleased(e);
    // Slider notifications are consumed here with 0; other ids go to the base page.
    return 0;
  }
  return SettingsPage::OnNotify(id, n);
}

int EdgeDlg::WriteEdge(int e, int value) {
  const EdgeControls& edge = kEdges[e];
  // ActiveDevice is 1-based, the library index 0-based.
  const int index = ActiveDevice - 1;
  LibCall([&] { return edge.set(index, value); });
  // A failed read-back (-1) is kept and shown as it is.
  const int read_back = static_cast<int>(LibCall([&] { return edge.get(index); }));
  // The read-back value replaces the requested one everywhere, so the page shows what the
  // controller holds.
  values_[e] = static_cast<std::int16_t>(read_back);
  ResTouchParams[edge.param] = values_[e];
  Item<ui::Slider>(edge.slider).SetPos(values_[e]);
  return values_[e];
}

// The slider stays disabled while the controller is written.
void EdgeDlg::SliderReleased(int e) {
  // Without an active controller the moved thumb stays where it is and nothing is written.
  if (ActiveDevice <= 0) return;
  auto& slider = Item<ui::Slider>(kEdges[e].slider);
  slider.EnableWindow(false);
  WriteEdge(e, slider.GetPos());
  slider.EnableWindow(true);
}

// One step within 0..500; the button stays disabled while the controller is written.
void EdgeDlg::Step(int e, int button, int delta) {
  if (ActiveDevice <= 0) return;
  GetDlgItem(button)->EnableWindow(false);
  const int wanted = Item<ui::Slider>(kEdges[e].slider).GetPos() + delta;
  // A step past either end does nothing: at 500, +1 gives 501 and no write happens, though the
  // button is still re-enabled.
  if (wanted >= 0 && wanted <= kMaxEdge)
    GetDlgItem(kEdges[e].field)->SetWindowText(std::to_wstring(WriteEdge(e, wanted)));
  GetDlgItem(button)->EnableWindow(true);
}
