/*
 * Defines the process-wide shared values with their start values. ResetAppState puts them back,
 * together with the touch words; ScanEvent is left as it is.
 */
#include "AppState.h"

#include "TouchWords.h"

SharedInt ActiveDevice{0};
SharedInt PCTFlag{0};
SharedInt ResNum{0};
SharedInt PCTNum{0};
// -1 means the monitor has not finished a pass yet; RunPass makes it 0 before its first publish
// check.
SharedInt DevNum{-1};
SharedInt ToolRunning{0};
SharedInt ReenumRequest{0};
SharedInt RefreshDevices{0};
platform::os::StopSignal StopMonitor;
SharedInt FactoryUnlocked{0};
SharedInt LostSerialDevice{0};
SharedInt PCTOldNum{0};
SharedInt ResOldNum{0};
SharedInt ResHidOldNum{0};
SharedInt ForceListUpdate{0};
SharedInt SearchFromPCTPage{0};
SharedInt MonitorPasses{0};
std::wstring PCTFirmwareText;
std::unique_ptr<platform::sync::Event> ScanEvent;

void ResetAppState() {
  for (SharedInt* value : {&ActiveDevice, &PCTFlag, &ResNum, &PCTNum, &ToolRunning, &ReenumRequest, &RefreshDevices,
                           &FactoryUnlocked, &LostSerialDevice, &PCTOldNum, &ResOldNum, &ResHidOldNum,
                           &ForceListUpdate, &SearchFromPCTPage, &MonitorPasses})
    *value = 0;
  StopMonitor.clear();
  // DevNum is kept out of the loop above because it starts at -1, not 0.
  DevNum = -1;
  PCTFirmwareText.clear();
  ResetTouchWords();
}
