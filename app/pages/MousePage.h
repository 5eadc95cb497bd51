// What both mouse pages share: the right-click time slider with the edit that
// follows it, the double-click sliders and the double-click test square.
#pragma once
#include <string>

#include "CDrawArea.h"
#include "SettingsPage.h"

class MousePage : public SettingsPage {
 public:
  using SettingsPage::SettingsPage;

 protected:
  bool OnInitDialog() override;
  ui::LResult OnNotify(int id, const ui::Notify& n) override;
  void OnLButtonDblClk(ui::Point p) override;

  // The right-click time slider at `step`, its edit showing the time.
  void ShowRightTime(int step);

  // The time a right-click slider step stands for, as the edit shows it.
  virtual std::wstring RightTimeText(int step) const = 0;
  // The user let go of the right-click time slider.
  virtual void OnRightTimeReleased() = 0;
  // The test square sized for a double-click area.
  virtual void PlaceTestSquare(int area) = 0;

  CDrawArea square_;
};
