// The PCT mouse and click page: HID mode, click modes, right click, double
// click and the mapping of the controller's panel to a display. Every change
// goes to the controller at once and is read back from caplib.
#pragma once
#include <cstdint>

#include "MousePage.h"

class pPCTMouseDlg : public MousePage {
 public:
  pPCTMouseDlg();
  void UpdateGUILanguage() override;
  void ShowPage() override;

 protected:
  void OnCommand(int id, int code) override;
  std::wstring RightTimeText(int step) const override;
  void OnRightTimeReleased() override;
  void PlaceTestSquare(int area) override;

 private:
  void UpdateControls();
  void EnableMouseSettings(bool enable);
  // Stores a value through caplib's setter, reads back what was kept and shows it.
  void StoreAndReadBack(int (*set)(int, int), unsigned char (*get)(int), std::uint8_t& value, int wanted);

  void OnClickMode(int mode);
  void OnAutoRight();
  void OnRightDownPopUp();
  void OnHidMode(std::uint8_t digitizer);
  void OnMapDevice();

  // The controller's values as last read; zero until a PCT controller is read.
  struct Values {
    std::uint8_t Digitizer = 0;       // 0 mouse HID, 1 digitizer HID
    std::uint8_t ClickMode = 0;       // 0..3, the click-mode radios in order
    std::uint8_t DisableRight = 0;    // non-zero: no automatic right click
    std::uint8_t RightTime = 0;       // step 0..15 of 0.25 s from 0.50 s
    std::uint8_t RightDownPopUp = 0;  // 1: pop-up menu on right down
  };
  Values values_;
};
