#include "EdgeDlg.h"

#include <string>

#include "AppState.h"
#include "ResAccess.h"
#include "resource.h"

namespace {

constexpr int kMaxEdge = 500;

struct EdgeControls {
  int slider, field, decrease, increase, param;
};
constexpr EdgeControls kEdges[] = {
    {IDC_UP_EDGE_SLIDER, IDC_UP_EDGE_EDIT, IDC_SMALL_BTN1, IDC_LARGE_BTN1, UpEdgeValue},
    {IDC_LEFT_EDGE_SLIDER, IDC_LEFT_EDGE_EDIT, IDC_SMALL_BTN2, IDC_LARGE_BTN2, LeftEdgeValue},
    {IDC_RIGHT_EDGE_SLIDER, IDC_RIGHT_EDGE_EDIT, IDC_SMALL_BTN3, IDC_LARGE_BTN3, RightEdgeValue},
    {IDC_BOTTOM_EDGE_SLIDER, IDC_BOTTOM_EDGE_EDIT, IDC_SMALL_BTN4, IDC_LARGE_BTN4, DownEdgeValue},
};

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
  for (const EdgeControls& edge : kEdges) Item<ui::Slider>(edge.slider).SetRange(0, kMaxEdge);
  return SettingsPage::OnInitDialog();
}

void EdgeDlg::UpdateGUILanguage() {
  ApplyCaptions(kCaptions);
  ApplyFontToAll();
}

// The page always shows the active resistive controller's edge values.
void EdgeDlg::ShowPage() {
  const bool active = ActiveDevice > 0 && PCTFlag == 0;
  for (const EdgeControls& edge : kEdges) {
    const int value = active ? ResTouchParams[edge.param] : 0;
    EnableItems({edge.slider, edge.decrease, edge.increase}, active);
    Item<ui::Slider>(edge.slider).SetPos(value);
    GetDlgItem(edge.field)->SetWindowText(std::to_wstring(value));
  }
}
