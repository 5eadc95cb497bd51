/*
 * Each pct:: function forwards to the caplib function of the same name under LibCall, so the
 * library lock is held for exactly that call and the result comes back unchanged. Functions
 * without arguments pass caplib's function itself. Those with arguments wrap it in a lambda that
 * captures by reference, which is sound because LibCall runs the lambda before returning. Return
 * values, including error codes, are not checked or converted here.
 */
#include "LibraryLock.h"
#include "Libraries.h"
#include "caplib/caplib.h"

namespace pct {
// LibCall invokes the passed function with no arguments while holding the lock.
int ServicePackStopChkDevChg() { return LibCall(::ServicePackStopChkDevChg); }
int ServicePackStartChkDevChg() { return LibCall(::ServicePackStartChkDevChg); }
// The leading :: names caplib's global function; without it, lookup inside namespace pct would
// find this wrapper, and the call would recurse. Both arguments, including the one named ignored,
// are passed on as given.
int InitialPCTReslib(int get_screens, int ignored) {
  return LibCall([&] { return ::InitialPCTReslib(get_screens, ignored); });
}
int ReenumPCTDevice(int ignored) { return LibCall([&] { return ::ReenumPCTDevice(ignored); }); }
int GetPCTTouchPanels() { return LibCall(::GetPCTTouchPanels); }
unsigned GetUSBNumbers() { return LibCall(::GetUSBNumbers); }
int CheckPCTDevice() { return LibCall(::CheckPCTDevice); }
int GetPCTScreens() { return LibCall(::GetPCTScreens); }
int WriteToFlash(int index) { return LibCall([&] { return ::WriteToFlash(index); }); }
int GetCurrAllParamasReg(int index) { return LibCall([&] { return ::GetCurrAllParamasReg(index); }); }
int GetCurrAllParamasFlash(int index) { return LibCall([&] { return ::GetCurrAllParamasFlash(index); }); }
int GetCurrXMLID(int index) { return LibCall([&] { return ::GetCurrXMLID(index); }); }
unsigned char GetPCTScreenNumber(int index) { return LibCall([&] { return ::GetPCTScreenNumber(index); }); }
unsigned short GetXMLID1(int index) { return LibCall([&] { return ::GetXMLID1(index); }); }
unsigned short GetXMLID2(int index) { return LibCall([&] { return ::GetXMLID2(index); }); }
int GetPCTScreenRotation(int display) { return LibCall([&] { return ::GetPCTScreenRotation(display); }); }

unsigned char GetDigitizer(int index) { return LibCall([&] { return ::GetDigitizer(index); }); }
unsigned char GetClickMode(int index) { return LibCall([&] { return ::GetClickMode(index); }); }
unsigned char GetDisableRight(int index) { return LibCall([&] { return ::GetDisableRight(index); }); }
unsigned char GetRightTime(int index) { return LibCall([&] { return ::GetRightTime(index); }); }
unsigned char GetRightDownPopUp(int index) { return LibCall([&] { return ::GetRightDownPopUp(index); }); }
// Setters return caplib's own result; no value is range-checked before it reaches the library.
int SetDigitizer(int index, int value) { return LibCall([&] { return ::SetDigitizer(index, value); }); }
int SetClickMode(int index, int value) { return LibCall([&] { return ::SetClickMode(index, value); }); }
int SetDisableRight(int index, int value) { return LibCall([&] { return ::SetDisableRight(index, value); }); }
int SetRightTime(int index, int value) { return LibCall([&] { return ::SetRightTime(index, value); }); }
int SetRightDownPopUp(int index, int value) { return LibCall([&] { return ::SetRightDownPopUp(index, value); }); }
int SendCmdSwitch(int index, int value) { return LibCall([&] { return ::SendCmdSwitch(index, value); }); }
int ExecuteMapDevice() { return LibCall(::ExecuteMapDevice); }
int SetAllPCTScreenNum(int index) { return LibCall([&] { return ::SetAllPCTScreenNum(index); }); }

// The drawing calls hold the lock for as long as caplib takes to return, so any other library call
// waits until then.
int ExecuteFreeDraw(int index) { return LibCall([&] { return ::ExecuteFreeDraw(index); }); }
int ExecuteMultiFreeDraw(int index) { return LibCall([&] { return ::ExecuteMultiFreeDraw(index); }); }
unsigned char GetBeepOn(int index) { return LibCall([&] { return ::GetBeepOn(index); }); }
unsigned char GetPlayMethod(int index) { return LibCall([&] { return ::GetPlayMethod(index); }); }
unsigned GetFrequency(int index) { return LibCall([&] { return ::GetFrequency(index); }); }
unsigned char GetDuration(int index) { return LibCall([&] { return ::GetDuration(index); }); }
int SetBeepOn(int index, int value) { return LibCall([&] { return ::SetBeepOn(index, value); }); }
int SetPlayMethod(int index, int value) { return LibCall([&] { return ::SetPlayMethod(index, value); }); }
int SetFrequency(int index, int value) { return LibCall([&] { return ::SetFrequency(index, value); }); }
int SetDuration(int index, int value) { return LibCall([&] { return ::SetDuration(index, value); }); }
}  // namespace pct
