/*
 * Wraps each reslib function of the same name in the res namespace so that every call goes through
 * LibCall. The wrappers that rebuild the panel list (initialisation, re-enumeration, the full
 * device scan and the serial scan) first release the transferred panel inside the same LibCall.
 * Handles are sorted into USB and serial kinds by their low 32 bits, and controller names come
 * back converted from the ANSI code page.
 */
#include "LibraryLock.h"
#include "Libraries.h"
#include "TransferPanel.h"
#include "platform/os.h"
#include "reslib/reslib.h"

namespace res {

namespace {
bool KindBetween(Handle h, long long first, long long last) {
  // Only the low 32 bits carry the kind: a handle of 0x1000000C8 has kind 200 and counts as USB.
  const long long kind = h & 0xFFFFFFFF;
  return kind >= first && kind <= last;
}

// After a rebuild of the panel list an index may name another panel: a
// transfer lets go of its panel while the index still names it.
template <class Rebuild>
int RebuildPanelList(Rebuild rebuild) {
  // The release and the rebuild run together in one LibCall, so the release always comes first.
  return LibCall([&] {
    transfer_panel::Release();
    return rebuild();
  });
}

}  // namespace

// Both ranges include their ends (200..208 for USB and 300..308 for serial); ComputeRightUnit
// checks the same ranges by itself.
bool IsUsbHandle(Handle h) { return KindBetween(h, 200, 208); }
bool IsSerialHandle(Handle h) { return KindBetween(h, 300, 308); }

int InitialReslib(int usb_only, int port) {
  return RebuildPanelList([&] { return ::InitialReslib(usb_only, port); });
}
int ReenumDevice() { return RebuildPanelList(::ReenumDevice); }
int GetTouchPanels() { return LibCall(::GetTouchPanels); }
int GetHIDTouchPanels() { return LibCall(::GetHIDTouchPanels); }
int FilterDriverInstallNumber() { return LibCall(::FilterDriverInstallNumber); }
int ExecuteApplication(const char* command_line, int hidden) {
  return LibCall([&] { return ::ExecuteApplication(command_line, hidden); });
}
int AutoSetTouchMode() { return LibCall(::AutoSetTouchMode); }
int ScanAllDevice() { return RebuildPanelList(::ScanAllDevice); }
Handle OpenController(int index) { return LibCall([&] { return ::OpenController(index); }); }
int CloseController(Handle h) { return LibCall([&] { return ::CloseController(h); }); }
int ChkSerDevExist(Handle h) { return LibCall([&] { return ::ChkSerDevExist(h); }); }
std::wstring GetControllerName(int index, int size) {
  // The buffer has one more zero than the library may fill, so the text always ends in a NUL even
  // when all size characters are written.
  std::string name(static_cast<std::size_t>(size) + 1, '\0');
  // The library's result is ignored; a buffer left untouched gives an empty name.
  LibCall([&] { return ::GetControllerName(index, name.data(), size); });
  // The name is cut at its first NUL and then converted from the ANSI code page.
  name.resize(name.find('\0'));
  return platform::os::from_ansi(name);
}
int MatchFlashAndRegData(int index) { return LibCall([&] { return ::MatchFlashAndRegData(index); }); }
int SetCloneImageReg(int on) { return LibCall([&] { return ::SetCloneImageReg(on); }); }
int GetScreens() { return LibCall(::GetScreens); }
int GetAutoSensorType(Handle h) { return LibCall([&] { return ::GetAutoSensorType(h); }); }
int GetResScreenRotation(int display) { return LibCall([&] { return ::GetResScreenRotation(display); }); }

int GetDoubleClickSpeed() { return LibCall(::GetDoubleClickSpeed); }
int GetDoubleClickArea() { return LibCall(::GetDoubleClickArea); }
int SetDoubleClickSpeed(int ms) { return LibCall([&] { return ::SetDoubleClickSpeed(ms); }); }
int SetDoubleClickArea(int pixels) { return LibCall([&] { return ::SetDoubleClickArea(pixels); }); }
int RunTabletPCSettings() { return LibCall(::RunTabletPCSettings); }
int SetAllResScreenNum(int index) { return LibCall([&] { return ::SetAllResScreenNum(index); }); }

int ExecuteCalibration(const char* command_line) { return LibCall([&] { return ::ExecuteCalibration(command_line); }); }
int GetAutoSetHidReg() { return LibCall(::GetAutoSetHidReg); }
int SetAutoSetHidReg(int on) { return LibCall([&] { return ::SetAutoSetHidReg(on); }); }
int SendUpdateSoundMsg() { return LibCall(::SendUpdateSoundMsg); }
int ExecuteMapDeviceRes() { return LibCall(::ExecuteMapDeviceRes); }

int GetRs232Flag() { return LibCall(::GetRs232Flag); }
int ScanSerialDevice() { return RebuildPanelList(::ScanSerialDevice); }

}  // namespace res
