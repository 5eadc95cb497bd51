/*
 * Shares the mouse pages' behaviour: it attaches the test square control and routes slider
 * notifications and double-clicks. The time text, the slider release and the square's size are
 * left to the derived page.
 */
#include "MousePage.h"

#include "DoubleClickSliders.h"
#include "resource.h"

bool MousePage::OnInitDialog() {
  SubclassDlgItem(IDC_TEST_SQUARE, square_);
  return SettingsPage::OnInitDialog();
}

void MousePage::ShowRightTime(int step) {
  Item<ui::Slider>(IDC_RIGHT_TIME_SLIDER).SetPos(step);
  GetDlgItem(IDC_RIGHT_TIME_EDIT)->SetWindowText(RightTimeText(step));
}

ui::LResult MousePage::OnNotify(int id, const ui::Notify& n) {
  if (id == IDC_RIGHT_TIME_SLIDER) {
    // While the slider is dragged, each custom-draw notification refreshes the edit; the release
    // goes to OnRightTimeReleased.
    if (n.code == ui::NM_CUSTOMDRAW)
      GetDlgItem(IDC_RIGHT_TIME_EDIT)->SetWindowText(RightTimeText(Item<ui::Slider>(id).GetPos()));
    else if (n.code == ui::NM_RELEASEDCAPTURE)
      OnRightTimeReleased();
    return 0;
  }
  switch (double_click::OnNotify(*this, id, n.code)) {
    // An applied area resizes the square to the area slider's position, and notifications that
    // double_click does not claim go to the base page.
    case double_click::SliderNote::AreaApplied: PlaceTestSquare(Item<ui::Slider>(IDC_AREA_SLIDER).GetPos()); return 0;
    case double_click::SliderNote::Handled: return 0;
    case double_click::SliderNote::Other: return SettingsPage::OnNotify(id, n);
  }
  return 0;
}

void MousePage::OnLButtonDblClk(ui::Point p) {
  if (square_.StrictlyInside(p)) square_.ToggleColor();
  SettingsPage::OnLButtonDblClk(p);
}
