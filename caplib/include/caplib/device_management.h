// caplib device and driver management: checks and repairs of each controller's
// device and driver stack, enabling, disabling and re-detecting controllers,
// the device-console batch files, the programs the library starts and the
// notifications to the service window "velmoraservice". Included by caplib.h.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// Device checks. CheckPCTDevice: -1 no device, 0 repair started or nothing
// decided, 1 stack complete, 5 filter-driver installer run. Callers
// re-enumerate (ReenumPCTDevice) and check again until the result settles.
CAPLIB_API int CAPLIB_CALL CheckPCTDevice(void);
// 0, 1 or 3; 0 when no device is present.
CAPLIB_API int CAPLIB_CALL CheckPCTDeviceDesc(void);
// State of the n-th USB device of vendor 0x2575: 0 disabled, 1 started,
// 2 not present, 3 present but not started, -1 other problem or error.
CAPLIB_API int CAPLIB_CALL GetCurrUSBStatus(int n);

// Removal, re-detection, enabling and disabling.
CAPLIB_API int CAPLIB_CALL RescanAllDevice(void);
CAPLIB_API int CAPLIB_CALL RemoveALLPCTMouseDriver(void);
// 1 when the controller's USB device was disabled and enabled again.
CAPLIB_API int CAPLIB_CALL RestartPCTDevice(int index);

// Batch files for the device console, written beside the program and run
// hidden; each call returns when the batch has ended.
CAPLIB_API int CAPLIB_CALL RescanPCTDevice(void);
CAPLIB_API int CAPLIB_CALL RemovePCTMouseDriver(void);
CAPLIB_API int CAPLIB_CALL SetPCTDisableEnableFile(void);
CAPLIB_API int CAPLIB_CALL DisablePCTDevice(void);
CAPLIB_API int CAPLIB_CALL EnablePCTDevice(void);

// Programs of the suite; each call returns when the program has ended.
// Exit code of "remove_scan_pct.bat", -1 when it cannot be started.
CAPLIB_API int CAPLIB_CALL RemoveAndScanPCTDevice(void);
// 0 without a mouse collection; else the installer's exit code, -1 when it cannot be started.
CAPLIB_API int CAPLIB_CALL CapFltSetupFilterDriver(void);
// These three tell the service window before and after; the result is that of EnterPCTServicePnp.
CAPLIB_API int CAPLIB_CALL ExecuteMapDevice(void);
CAPLIB_API int CAPLIB_CALL ExecuteFreeDraw(unsigned int index);
CAPLIB_API int CAPLIB_CALL ExecuteMultiFreeDraw(unsigned int index);

// Messages to the service window; 1 when it exists, else 0.
CAPLIB_API int CAPLIB_CALL SkipPCTServicePnp(void);
CAPLIB_API int CAPLIB_CALL EnterPCTServicePnp(void);
CAPLIB_API int CAPLIB_CALL ReenumPCTHidDevice(void);
CAPLIB_API int CAPLIB_CALL ServicePackStartChkDevChg(void);
CAPLIB_API int CAPLIB_CALL ServicePackStopChkDevChg(void);
CAPLIB_API int CAPLIB_CALL ReenumRawInputDevice(void);
CAPLIB_API int CAPLIB_CALL EnterPCTServiceRestart(void);

#ifdef __cplusplus
}  // extern "C"
#endif
