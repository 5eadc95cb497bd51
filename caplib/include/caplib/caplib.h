// caplib: the library through which the suite talks to PCT touch controllers
// (USB vendor 0x2575). Controllers are addressed by their index in the
// library's controller table (0 .. GetPCTTouchPanels() - 1), valid until the
// next enumeration. Results are plain integers: 1 success and 0 failure unless
// stated otherwise. Calls are expected from one thread at a time.
#pragma once

#if defined(_WIN32)
#define CAPLIB_API __declspec(dllexport)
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

#ifdef __cplusplus
}  // extern "C"

// Exported under its C++ (mangled) name.
CAPLIB_API void CAPLIB_CALL ClosePCTController(int index);
#endif
