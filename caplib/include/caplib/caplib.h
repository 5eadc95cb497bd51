// caplib: the library through which the suite talks to PCT touch controllers
// (USB vendor 0x2575). Controllers are addressed by their index in the
// library's controller table (0 .. GetPCTTouchPanels() - 1), valid until the
// next enumeration. Results are plain integers: 1 success and 0 failure unless
// stated otherwise. Calls are expected from one thread at a time.
#pragma once

#if defined(_WIN32)
// The DLL's export table comes from its .def file, made from this header: it
// gives the i386 build the decorated names of the Windows API convention and
// keeps the two double-click exports out of the import library.
#define CAPLIB_API
#define CAPLIB_CALL __stdcall
#else
#define CAPLIB_API __attribute__((visibility("default")))
#define CAPLIB_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Library frame and controller table.
CAPLIB_API int CAPLIB_CALL InitialPCTReslib(int get_screens, int ignored);
CAPLIB_API int CAPLIB_CALL ReenumPCTDevice(int ignored);
CAPLIB_API int CAPLIB_CALL GetPCTTouchPanels(void);
CAPLIB_API int CAPLIB_CALL GetMouseNumbers(void);
CAPLIB_API unsigned int CAPLIB_CALL GetUSBNumbers(void);
CAPLIB_API int CAPLIB_CALL GetPCTNumbers(void);
CAPLIB_API int CAPLIB_CALL GetPCTControllerName(int index, char* buffer, int size);
// Index of the first controller whose unique id occurs in path (case-sensitive); 255 when none.
CAPLIB_API unsigned char CAPLIB_CALL GetPCTDevNum(const char* path);
// buffer holds at least 520 bytes.
CAPLIB_API int CAPLIB_CALL GetPCTMouseVidPid(int index, char* buffer);
// Text held by the library, valid until the next enumeration; null for an index outside 0-8.
CAPLIB_API char* CAPLIB_CALL GetDevPath(int index);
CAPLIB_API unsigned short CAPLIB_CALL GetVID(int index);
CAPLIB_API unsigned short CAPLIB_CALL GetPID(int index);

// Modes, commands and identity.
CAPLIB_API int CAPLIB_CALL GetCurrPOSMode(int index);
CAPLIB_API int CAPLIB_CALL SetCurrPOSMode(int index, int mode);
CAPLIB_API int CAPLIB_CALL SetHybrid2(int index);
CAPLIB_API int CAPLIB_CALL AutoSetHybrid2(void);
CAPLIB_API int CAPLIB_CALL AutoSetMouseMode(void);
CAPLIB_API int CAPLIB_CALL SendCmdSwitch(int index, int value);
CAPLIB_API int CAPLIB_CALL SendFlip(int index, int value);
CAPLIB_API int CAPLIB_CALL Send2FingerDelay(int index);
CAPLIB_API int CAPLIB_CALL ResetCurrDevice(int index);
CAPLIB_API int CAPLIB_CALL GetCurrFWID(int index);
// Text held by the library, valid until the next enumeration; null for an index outside 0-8.
CAPLIB_API char* CAPLIB_CALL GetFWID(int index);
// buffer holds at least 15 bytes; returns the length of the copied text.
CAPLIB_API int CAPLIB_CALL GetPCTFW(int index, char* buffer);
CAPLIB_API int CAPLIB_CALL GetCurrFWRev(int index);
CAPLIB_API int CAPLIB_CALL GetCurrXMLID(int index);
CAPLIB_API unsigned short CAPLIB_CALL GetXMLID1(int index);
CAPLIB_API unsigned short CAPLIB_CALL GetXMLID2(int index);

// Parameter set: flash. A set must be loaded (registry first, then flash)
// before saves and POS configuration act.
CAPLIB_API int CAPLIB_CALL GetCurrAllParamasFlash(int index);
CAPLIB_API int CAPLIB_CALL InitDefaultParamas(int index);
CAPLIB_API int CAPLIB_CALL WriteToFlash(int index);
// 0 flash and registry agree (or no handle), 1 flash unreadable, 2 no registry value, 3 they differ.
CAPLIB_API unsigned char CAPLIB_CALL ChkCurrHidDeviceParamas(int index);
// block holds 32 bytes; receives the deciphered stored block.
CAPLIB_API int CAPLIB_CALL LoadCurrDateFromFlash(int index, unsigned char* block);
CAPLIB_API int CAPLIB_CALL ClearParamFromFlash(int index);

// Parameter set: registry and defaults file.
CAPLIB_API int CAPLIB_CALL GetCurrAllParamasReg(int index);
CAPLIB_API int CAPLIB_CALL SetCurrAllParamas(int index);
CAPLIB_API int CAPLIB_CALL SetDefaultParamas(int index);
// block holds 32 bytes.
CAPLIB_API int CAPLIB_CALL LoadCurrDateFromReg(int index, unsigned char* block);
CAPLIB_API int CAPLIB_CALL LoadCurrDateFromBackupReg(int index, unsigned char* block);
// Writes the sound file's full path without a terminating zero: pass a zeroed
// buffer large enough for a path.
CAPLIB_API void CAPLIB_CALL GetPenDownFileName(char* buffer);

// Settings accessors. Getters read the record (slots 0-8); setters reload the
// set from the registry, save it to both registry copies and return 0 when
// nothing changed or the save failed.
CAPLIB_API unsigned char CAPLIB_CALL GetDigitizer(int index);
CAPLIB_API unsigned char CAPLIB_CALL GetBeepOn(int index);
CAPLIB_API unsigned char CAPLIB_CALL GetPlayMethod(int index);
CAPLIB_API unsigned int CAPLIB_CALL GetFrequency(int index);
CAPLIB_API unsigned char CAPLIB_CALL GetDuration(int index);
CAPLIB_API unsigned char CAPLIB_CALL GetClickMode(int index);
CAPLIB_API unsigned char CAPLIB_CALL GetDisableRight(int index);
CAPLIB_API unsigned char CAPLIB_CALL GetRightTime(int index);
CAPLIB_API unsigned char CAPLIB_CALL GetRightRange(int index);
CAPLIB_API unsigned char CAPLIB_CALL GetRightDownPopUp(int index);
CAPLIB_API unsigned char CAPLIB_CALL GetEnable(int index);
CAPLIB_API unsigned char CAPLIB_CALL GetHidEnable(int index);
CAPLIB_API unsigned char CAPLIB_CALL GetEnableMouseSync(int index);
CAPLIB_API unsigned char CAPLIB_CALL GetPCTScreenNumber(int index);
CAPLIB_API unsigned char CAPLIB_CALL GetRescan(int index);
CAPLIB_API int CAPLIB_CALL SetDigitizer(int index, int value);
CAPLIB_API int CAPLIB_CALL SetBeepOn(int index, int value);
CAPLIB_API int CAPLIB_CALL SetPlayMethod(int index, int value);
CAPLIB_API int CAPLIB_CALL SetFrequency(int index, int value);
CAPLIB_API int CAPLIB_CALL SetDuration(int index, int value);
CAPLIB_API int CAPLIB_CALL SetPCTScreenNumber(int index, int screen);
// These also send the POS configuration; their result is that of the send.
CAPLIB_API int CAPLIB_CALL SetClickMode(int index, int value);
CAPLIB_API int CAPLIB_CALL SetDisableRight(int index, int value);
CAPLIB_API int CAPLIB_CALL SetRightTime(int index, int value);
CAPLIB_API int CAPLIB_CALL SetRightRange(int index, int value);
CAPLIB_API int CAPLIB_CALL SetRightDownPopUp(int index, int value);
CAPLIB_API int CAPLIB_CALL SetEnable(int index, int value);
CAPLIB_API int CAPLIB_CALL SetHidEnable(int index, int value);
CAPLIB_API int CAPLIB_CALL SetEnableMouseSync(int index, int value);
CAPLIB_API int CAPLIB_CALL SendPOSConfig(int index);
// Double-click settings of the defaults file, applied to the system. reslib
// exports SetDoubleClickArea and SetDoubleClickSpeed too, taking a value, and
// a program that links both takes those two from reslib: on Windows this
// library's import library leaves them out; on Linux the program links reslib
// first, and the symbol version it records (RESLIB) holds the binding
// whatever order the loader takes.
CAPLIB_API void CAPLIB_CALL SetDoubleClick(void);
CAPLIB_API void CAPLIB_CALL SetDoubleClickArea(void);
CAPLIB_API void CAPLIB_CALL SetDoubleClickSpeed(void);

// Display mapping and rotation. Displays are numbered 0-8 in the platform's
// monitor order; a controller's screen number is such a number.
// Display count 0-9; also tells the filter driver and the registry where
// every display lies and each controller its display and rotation.
CAPLIB_API int CAPLIB_CALL GetPCTScreens(void);
// rect receives left, top, right, bottom.
CAPLIB_API int CAPLIB_CALL GetPCTScreenArea(int display, int rect[4]);
// 0 none, 1 90°, 2 180°, 3 270° (counter-clockwise).
CAPLIB_API int CAPLIB_CALL GetPCTScreenRotation(int display);
CAPLIB_API int CAPLIB_CALL SendCurrDisplayNum(int index);
// Filter-driver installations 0-255; -1 when its control device does not answer.
CAPLIB_API int CAPLIB_CALL GetFilterDriverNumbers(void);
// Pen-display assignment.
CAPLIB_API int CAPLIB_CALL CheckPCTDigimonReg(int index);
// Display number the assignment names, or -1.
CAPLIB_API int CAPLIB_CALL GetPCTDigimonScreenNumReg(int index);
CAPLIB_API int CAPLIB_CALL SetPCTDigiScreensReg(int index, int display);
// Adopts every controller's assigned display as its screen number; returns
// that of controller index, or -1.
CAPLIB_API int CAPLIB_CALL SetAllPCTScreenNum(int index);

#ifdef __cplusplus
}  // extern "C"
#endif

#include "caplib/device_management.h"

#ifdef __cplusplus
// Exported under its C++ (mangled) names, GCC's and the Windows compiler's,
// and so with the default calling convention those names stand for.
CAPLIB_API void ClosePCTController(int index);
#endif
