// The multi-monitor page: a map of the desktop with one button per display or
// touch area, the split of one display into touch areas, and the layout the
// resistive drivers receive at every display change.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "CDisplayButton.h"
#include "SettingsPage.h"

class MonitorDlg : public SettingsPage {
 public:
  MonitorDlg();
  void ShowPage() override;

  // 1: the next paint rebuilds the map and sends the layout to the drivers.
  std::uint8_t fUpdate = 1;

 protected:
  bool OnInitDialog() override;
  void OnPaint(ui::Canvas& canvas) override;
  void OnDisplayChange() override;
  void OnCommand(int id, int code) override;
  ui::LResult OnUserMessage(unsigned msg, ui::WParam wparam, ui::LParam lparam) override;

 private:
  void UpdateDisplays();
  void DestroyDisplayButtons();
  void RunScreenMapping(int display);

  std::vector<std::unique_ptr<CDisplayButton>> buttons_;
  ui::Rect area_;  // where the map is drawn
};
