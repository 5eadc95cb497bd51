// The settings program's access to resistive controllers: plain functions that
// address a panel by its reslib index, guard every device access with the
// service bracket and translate results into plain integers; the active
// controller's parameter block; system queries.
#pragma once
#include <cstdint>
#include <optional>

// The active resistive controller's 16 parameter values, then RightUnit.
enum ResParam : int {
  ReportMode = 0,
  BeepOn = 1,
  PlayMethod = 2,
  Frequency = 3,
  Duration = 4,
  RightCount = 5,
  ScreenNumber = 6,
  AutoRight = 7,
  ControllerRotation = 9,
  ReportID = 11,
  RightEdgeValue = 12,
  LeftEdgeValue = 13,
  DownEdgeValue = 14,
  UpEdgeValue = 15,
  RightUnit = 16,
};
inline constexpr int kResParamCount = 16;
extern std::int32_t ResTouchParams[kResParamCount + 1];

// 1 when the system is a server edition of Windows 6.x or 10.x; set by GetOSVersionCode.
extern int ServerFlag;

int GetReportModeByIndex(int i);
int SetReportModeByIndex(int i, int v);
int GetRightClickCountByIndex(int i);
int SetRightClickCountByIndex(int i, int v);
int GetAutoSetHidModeByIndex(int i);
unsigned GetRightCountUnitByIndex(int i);
int GetReportIDByIndex(int i);
int SetReportIDByIndex(int i, int v);
int GetRotationByIndex(int i);
int SetRotationByIndex(int i, int v);
int GetScreenNumberByIndex(int i);
int GetAutoRightByIndex(int i);
int SetAutoRightByIndex(int i, int v);
long GetRightEdgeByIndex(int i);
long GetLeftEdgeByIndex(int i);
long GetDownEdgeByIndex(int i);
long GetUpEdgeByIndex(int i);
int SetRightEdgeByIndex(int i, int v);
int SetLeftEdgeByIndex(int i, int v);
int SetDownEdgeByIndex(int i, int v);
int SetUpEdgeByIndex(int i, int v);

// Command exchanges. out holds at least 9 characters.
int GetResFirmwareVersion(int i, char* out);
int GetResFirmwareVersionW(int i, wchar_t* out);
int ReadEepromWord(int i, int address);  // -1 after four failed attempts
int WriteEepromWord(int i, int address, int value);
// The same exchanges for a caller that must tell a panel that is not there
// (not listed, or gone from the bus while still listed: nullopt) from one
// that did not answer (-1 read, 0 written); the two above answer 1 for a
// panel that is not there.
std::optional<int> ReadPanelWord(int i, int address);
std::optional<int> WritePanelWord(int i, int address, int value);
int AutoSense(int i);

void GetSoundInfo(int i);
int SetSoundInfo(int i);
int SetSoundInfoReg(int i);
int GetResTouchAllParamFromFlash(int i);
int LockDeviceParam(int i);
int ComputeRightUnit(int i);

int GetOSVersionCode();
// out holds at least 20 characters.
int GetOwnVersionText(char* out);
int GetOwnVersionTextW(wchar_t* out);
// out holds at least kFirmwareTextLength characters.
inline constexpr int kFirmwareTextLength = 64;
int GetPCTFirmwareText(int i, wchar_t* out);
void CheckAllDigimonReg();

// Text conversions with the system ANSI code page; out is large enough for the result.
void AnsiToWide(const char* text, wchar_t* out);
unsigned long HexTextToNumber(const char* text);
unsigned long HexTextToNumberW(const wchar_t* text);
