// The edge compensation page: how strongly touches near each of the four
// panel edges of the active resistive controller are compensated, 0..500 %.
#pragma once
#include <array>
#include <cstdint>

#include "SettingsPage.h"

class EdgeDlg : public SettingsPage {
 public:
  EdgeDlg();
  void UpdateGUILanguage() override;
  void ShowPage() override;

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int code) override;
  ui::LResult OnNotify(int id, const ui::Notify& n) override;

 private:
  void SliderReleased(int edge);
  void Step(int edge, int button, int delta);
  // Writes the edge to the controller and keeps what the controller reads back.
  int WriteEdge(int edge, int value);

  // Up, left, right, bottom, as the page last showed or wrote them.
  std::array<std::int16_t, 4> values_{};
};
