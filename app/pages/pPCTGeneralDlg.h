// The PCT information page: the program's version, the controller's firmware
// and XML ids, its display and that display's rotation; it runs the drawing
// test for the controller and searches for new controllers.
#pragma once
#include <cstdint>

#include "SettingsPage.h"

class pPCTGeneralDlg : public SettingsPage {
 public:
  pPCTGeneralDlg();
  void UpdateGUILanguage() override;
  void ShowPage() override;

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int code) override;

 private:
  void RunDrawingTest();
};

// The PCT display number of the active controller as the last refresh read
// it; 255 without an active PCT controller. The PCT mouse page writes it too.
extern std::uint8_t PCTScreenNumber;
