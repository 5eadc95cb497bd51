// One display (or touch area) on the multi-monitor page's map: an owner-drawn
// button whose context menu splits its display into touch areas.
#pragma once
#include "ui/controls.h"

// Sent to the page with wParam 1 when the split was stored and the map must be
// rebuilt at the next paint, 0 when it could not be stored.
inline constexpr unsigned WM_UPDATE_MONITOR = 0x0400 + 19;

class CDisplayButton : public ui::Button {
 protected:
  void OnCommand(int id, int code) override;
  void DrawItem(ui::Canvas& canvas, const ui::DrawItemState& state) override;
  void OnContextMenu(ui::Point screen) override;

 private:
  void ChooseSplit(int command);
};
