// The advanced page: calibrations, the device search, the system tool and the
// touch-information transfers of a resistive controller.
#pragma once
#include "CProgressDlg.h"
#include "SettingsPage.h"

class AdvanceDlg : public SettingsPage {
 public:
  AdvanceDlg();
  void UpdateGUILanguage() override;
  void ShowPage() override;

 protected:
  void OnCommand(int id, int code) override;

 private:
  // Starts the System Information tool named in the registry; failures are silent.
  void RunSystemTool();
  // Asks for the .bin file and hands it to the transfer dialog, which runs
  // on its own timer after this returns.
  void StartTransfer(int button, TransferTimer timer);
};
