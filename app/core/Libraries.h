// The settings program's calls into caplib (pct::) and reslib (res::), each
// taken under the library lock. The two libraries' headers cannot meet in one
// translation unit, so callers see only these declarations.
#pragma once
#include <string>

namespace pct {
int ServicePackStopChkDevChg();
int ServicePackStartChkDevChg();
int InitialPCTReslib(int get_screens, int ignored);
int ReenumPCTDevice(int ignored);
int GetPCTTouchPanels();
unsigned GetUSBNumbers();
int CheckPCTDevice();
int GetPCTScreens();
int WriteToFlash(int index);
int GetCurrAllParamasReg(int index);
int GetCurrAllParamasFlash(int index);
int GetCurrXMLID(int index);
unsigned char GetPCTScreenNumber(int index);
unsigned short GetXMLID1(int index);
unsigned short GetXMLID2(int index);
int GetPCTScreenRotation(int display);

// The PCT mouse page: its settings, the HID mode switch and the display mapping.
unsigned char GetDigitizer(int index);
unsigned char GetClickMode(int index);
unsigned char GetDisableRight(int index);
unsigned char GetRightTime(int index);
unsigned char GetRightDownPopUp(int index);
int SetDigitizer(int index, int value);
int SetClickMode(int index, int value);
int SetDisableRight(int index, int value);
int SetRightTime(int index, int value);
int SetRightDownPopUp(int index, int value);
int SendCmdSwitch(int index, int value);
int ExecuteMapDevice();
int SetAllPCTScreenNum(int index);

// The PCT information and sound pages: the drawing test and the sound values.
int ExecuteFreeDraw(int index);
int ExecuteMultiFreeDraw(int index);
unsigned char GetBeepOn(int index);
unsigned char GetPlayMethod(int index);
unsigned GetFrequency(int index);
unsigned char GetDuration(int index);
int SetBeepOn(int index, int value);
int SetPlayMethod(int index, int value);
int SetFrequency(int index, int value);
int SetDuration(int index, int value);
}  // namespace pct

namespace res {
using Handle = long long;
constexpr Handle kInvalidHandle = -1;
// Kinds of a handle, by its low 32 bits.
bool IsUsbHandle(Handle h);
bool IsSerialHandle(Handle h);

int InitialReslib(int usb_only, int port);
int ReenumDevice();
int GetTouchPanels();
int GetHIDTouchPanels();
int FilterDriverInstallNumber();
int ExecuteApplication(const char* command_line, int hidden);
int AutoSetTouchMode();
int ScanAllDevice();
Handle OpenController(int index);
int CloseController(Handle h);
int ChkSerDevExist(Handle h);
// The ANSI name (at most `size` bytes with its zero) as wide text.
std::wstring GetControllerName(int index, int size);
int MatchFlashAndRegData(int index);
int SetCloneImageReg(int on);
int GetScreens();
int GetAutoSensorType(Handle h);
int GetResScreenRotation(int display);

// The mouse pages: the system's double-click settings and the display mapping.
int GetDoubleClickSpeed();
int GetDoubleClickArea();
int SetDoubleClickSpeed(int ms);
int SetDoubleClickArea(int pixels);
int RunTabletPCSettings();
int SetAllResScreenNum(int index);

// The resistive information and mouse pages: sibling programs, the automatic HID mode and the mapping.
int ExecuteCalibration(const char* command_line);
int GetAutoSetHidReg();
int SetAutoSetHidReg(int on);
int SendUpdateSoundMsg();
int ExecuteMapDeviceRes();

// The PCT information page's device search.
int GetRs232Flag();
int ScanSerialDevice();
}  // namespace res
