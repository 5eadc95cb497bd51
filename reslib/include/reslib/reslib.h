// reslib: the resistive controller library.
//
// Panels are named by their 0-based index in the library's panel list (USB HID
// panels first, then RS-232 panels found on the serial ports), valid until the
// next enumeration. OpenController gives a handle whose value tells the kind:
// -1 failure, 200..208 a USB panel, 300..308 an RS-232 panel (200 or 300 plus
// the index). Handles hold nothing open; closing one is a formality.
//
// The controller runs on a working copy of its 100 EEPROM words; the per-handle
// setters change the working copy and PermanentParameter stores it. Word
// addresses: 51 report mode, 53 right-click count, 54 RS-232 report period (ms),
// 55 display, 56 auto right, 61 sensor type, 67 rotation, 68 automatic HID mode,
// 69 report id, 70..73 right, left, down, up edge, 86..89 beep-on mask, play
// method, frequency, duration.
//
// Settings live under HKLM "SOFTWARE\VelmoraRes": DWORD values "AutoSetHid",
// "HidMode" (default 2), "CloneImage", "Rs232" (default 1) and the host sound
// settings "PendownSound", "PenupSound", "SoundType", "SoundFrequency",
// "SoundDuration"; per panel, under "Panels\<panel key>" (the USB instance or
// the port name), binary values "Sound" (5 x int32) and "Params" (16 x int32),
// little endian.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define RESLIB_API __declspec(dllexport)
#else
#define RESLIB_API __attribute__((visibility("default")))
#endif

typedef long long RESHANDLE;
#define RESLIB_INVALID_HANDLE ((RESHANDLE)-1)

// Panels and scans.
RESLIB_API int InitialReslib(int usb_only, int port);  // port -1: every serial port
RESLIB_API int GetTouchPanels(void);
RESLIB_API int GetHIDTouchPanels(void);
RESLIB_API int FilterDriverInstallNumber(void);
RESLIB_API int ReenumDevice(void);
RESLIB_API int RescanResDevice(void);
RESLIB_API int EnableResDevice(void);
RESLIB_API int ScanAllDevice(void);
RESLIB_API int GetRs232Flag(void);
RESLIB_API int ScanSerialDevice(void);
RESLIB_API RESHANDLE OpenController(int index);
RESLIB_API int CloseController(RESHANDLE handle);
RESLIB_API int ChkSerDevExist(RESHANDLE handle);
RESLIB_API int GetControllerName(int index, char* buffer, int size);
RESLIB_API int GetDevNum(const char* device_path);
RESLIB_API int SkipServicePnp(void);
RESLIB_API int EnterServicePnp(void);

// Per handle; getters answer -1 (0xFFFF) when the panel does not answer.
RESLIB_API short GetReportMode(RESHANDLE handle);
RESLIB_API int SetReportMode(RESHANDLE handle, unsigned short mode);
RESLIB_API short GetReportID(RESHANDLE handle);
RESLIB_API int SetReportID(RESHANDLE handle, unsigned short id);
RESLIB_API short GetRotation(RESHANDLE handle);
RESLIB_API int SetRotation(RESHANDLE handle, unsigned short rotation);
RESLIB_API short GetRightClickCount(RESHANDLE handle);
RESLIB_API int SetRightClickCount(RESHANDLE handle, unsigned short ticks);
RESLIB_API int GetAutoRight(RESHANDLE handle);
RESLIB_API int SetAutoRight(RESHANDLE handle, unsigned short on);
RESLIB_API unsigned short GetUpEdge(RESHANDLE handle);
RESLIB_API int SetUpEdge(RESHANDLE handle, unsigned short percent);
RESLIB_API unsigned short GetLeftEdge(RESHANDLE handle);
RESLIB_API int SetLeftEdge(RESHANDLE handle, unsigned short percent);
RESLIB_API unsigned short GetRightEdge(RESHANDLE handle);
RESLIB_API int SetRightEdge(RESHANDLE handle, unsigned short percent);
RESLIB_API unsigned short GetDownEdge(RESHANDLE handle);
RESLIB_API int SetDownEdge(RESHANDLE handle, unsigned short percent);
RESLIB_API short GetScreenNumber(RESHANDLE handle);
RESLIB_API int SetScreenNumber(RESHANDLE handle, unsigned short display);
RESLIB_API int PermanentParameter(RESHANDLE handle);
RESLIB_API unsigned int GetRightCountUnit(RESHANDLE handle);  // microseconds per tick
RESLIB_API int ChkAutoSetHidMode(RESHANDLE handle);
RESLIB_API int GetAutoSensorType(RESHANDLE handle);  // 81..86
RESLIB_API int SendData(RESHANDLE handle, const unsigned char* data, int length);
RESLIB_API int ReceiveData(RESHANDLE handle, unsigned char* buffer, int length);

// Per index.
RESLIB_API int GetPenSoundData(int index, int* data);  // 5 values
RESLIB_API int SetPenSoundData(int index, const int* data);
RESLIB_API int GetPenSoundDataReg(int index, int* data);
RESLIB_API int SetPenSoundDataReg(int index, const int* data);
RESLIB_API int GetAllDataFlash(int index, int* data);  // 16 values
RESLIB_API int SetTempDataReg(int index, const int* data);
RESLIB_API int MatchFlashAndRegData(int index);  // 2: the working words differ from EEPROM, make them permanent
RESLIB_API int SetAllResScreenNum(int index);    // -1: all
RESLIB_API int GetResScreenRotation(int display);

// Global.
RESLIB_API int GetDoubleClickSpeed(void);
RESLIB_API int GetDoubleClickArea(void);
// caplib exports these two names too, without an argument; see caplib.h for
// how a program that links both libraries reaches these.
RESLIB_API int SetDoubleClickSpeed(int ms);
RESLIB_API int SetDoubleClickArea(int pixels);
RESLIB_API int GetAutoSetHidReg(void);
RESLIB_API int SetAutoSetHidReg(int on);
RESLIB_API int AutoSetTouchMode(void);
RESLIB_API int GetHidModeReg(void);
RESLIB_API int SetCloneImageReg(int on);
RESLIB_API int CheckDigimonReg(void);
RESLIB_API int GetScreens(void);
RESLIB_API int GetPendownSound(void);
RESLIB_API int GetPenupSound(void);
RESLIB_API int GetSoundType(void);
RESLIB_API int GetSoundFrequency(void);
RESLIB_API int GetSoundDuration(void);
RESLIB_API int UpdateAudoiSound(int pendown, int penup, int type, int frequency, int duration);
RESLIB_API int SendUpdateSoundMsg(void);

// Programs; each returns when the program has ended.
RESLIB_API int ExecuteCalibration(const char* command_line);
RESLIB_API int ExecuteApplication(const char* command_line, int hidden);
RESLIB_API int ExecuteMapDeviceRes(void);
RESLIB_API int RunTabletPCSettings(void);

// Drivers.
RESLIB_API int RemoveMouseDriver(void);
RESLIB_API int RemoveMouseRS232Driver(void);
RESLIB_API int ExitDisplayEvent(void);

#ifdef __cplusplus
}
#endif
