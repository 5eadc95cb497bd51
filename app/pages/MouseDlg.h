// The resistive mouse page: report mode, HID mode (with the automatic HID
// mode), the controller's rotation, right click (automatic, and the manual
// right-click program), double click and the mapping of the panel to a
// display. Each change goes to the controller at once and is read back.
#pragma once
#include <span>

#include "MousePage.h"

class MouseDlg : public MousePage {
 public:
  // Sent by another program of the suite: the page refreshes.
  static constexpr int kRefreshCommand = 3801;

  MouseDlg();
  void UpdateGUILanguage() override;
  void ShowPage() override;

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int code) override;
  std::wstring RightTimeText(int steps) const override;
  void OnRightTimeReleased() override;
  void PlaceTestSquare(int area) override;

 private:
  void UpdateReportMode();
  void UpdateHidMode(int wanted_report_id);
  // Makes the controller rotate like `wanted_rotation_` and reads back what it does.
  void SyncRotation();
  void StopManualRight();
  // Checks `checked` (0: none) and unchecks the other radios.
  void CheckOnly(std::span<const int> radios, int checked);
  void EnableGroup(std::span<const int> ids, bool enable);

  void AskReportMode(int mode);
  void OnDisableMode();
  void OnAutoRight();
  void OnAutoHid();
  void OnMapDevice();
  void OnManualRight();

  // The page's copies of the active controller's values.
  int report_mode_ = 0;
  int auto_right_ = 0;
  int right_count_ = 0;
  int report_id_ = 0;
  int right_unit_ = 0;
  // The rotation, 0..3, the controller should apply.
  int wanted_rotation_ = 0;
};
