// The active controller's parameter block: pen sound transfer, loading from
// flash, making parameters permanent and the right-click time unit.
#include <algorithm>

#include "ResAccess.h"
#include "ResGuard.h"

namespace {

// The pen sound set is the first five parameter values, ReportMode through Duration, and it is
// copied to and from ResTouchParams as one block.
constexpr int kSoundValues = 5;
constexpr int kHidModeSwitchReport = 3;

bool valid_index(int i) { return i >= 0 && i < GetTouchPanels(); }

// An empty sound set takes the older host sound settings.
void complete_sound_from_settings() {
  // Bit 0 means a pen-down sound and bit 1 a pen-up sound, so both together give BeepOn 3.
  ResTouchParams[BeepOn] = (GetPendownSound() != 0 ? 1 : 0) + (GetPenupSound() != 0 ? 2 : 0);
  ResTouchParams[PlayMethod] = GetSoundType() & 0xFF;
  ResTouchParams[Frequency] = GetSoundFrequency();
  ResTouchParams[Duration] = GetSoundDuration() & 0xFF;
}

}  // namespace

void GetSoundInfo(int i) {
  // The block starts as zeros, so if GetPenSoundData returns 0 for a listed panel, the registry
  // receives zeros.
  int sound[kSoundValues] = {};
  if (!valid_index(i)) return;
  SkipServicePnp();
  if (GetPenSoundData(i, sound) != 0) {
    std::copy(sound, sound + kSoundValues, ResTouchParams);
    // A frequency below 1 marks an empty set: the host settings fill it, and it is written to the
    // device before it goes to the registry.
    if (ResTouchParams[Frequency] < 1) {
      complete_sound_from_settings();
      std::copy(ResTouchParams, ResTouchParams + kSoundValues, sound);
      SetPenSoundData(i, sound);
    }
  }
  SetPenSoundDataReg(i, sound);
  EnterServicePnp();
}

int SetSoundInfo(int i) {
  int sound[kSoundValues];
  std::copy(ResTouchParams, ResTouchParams + kSoundValues, sound);
  if (!valid_index(i)) return 0;
  SkipServicePnp();
  SetPenSoundData(i, sound);
  SetPenSoundDataReg(i, sound);
  GetPenSoundDataReg(i, sound);
  EnterServicePnp();
  return 1;
}

int SetSoundInfoReg(int i) {
  int sound[kSoundValues];
  std::copy(ResTouchParams, ResTouchParams + kSoundValues, sound);
  SetPenSoundDataReg(i, sound);
  GetPenSoundDataReg(i, sound);
  return 1;
}

int GetResTouchAllParamFromFlash(int i) {
  int block[kResParamCount] = {};
  const int result = GetAllDataFlash(i, block);
  // When the flash read returns 0, neither the registry nor ResTouchParams changes.
  if (result == 0) return result;
  SetTempDataReg(i, block);
  std::copy(block, block + kResParamCount, ResTouchParams);
  ResTouchParams[RightUnit] = ComputeRightUnit(i);
  // A nonzero frequency from flash goes on to the registry. A zero frequency is filled from the
  // host settings and written to the device, which takes the first five entries of ResTouchParams
  // as the sound set.
  if (ResTouchParams[Frequency] != 0) {
    SetSoundInfoReg(i);
  } else {
    complete_sound_from_settings();
    SetPenSoundData(i, ResTouchParams);
  }
  return result;
}

int LockDeviceParam(int i) {
  // A negative index answers 0, but a missing or unopened panel answers 1. Unlike guarded_call,
  // this path runs no service bracket.
  if (i < 0) return 0;
  if (GetTouchPanels() < i + 1) return 1;
  const RESHANDLE h = OpenController(i);
  if (h == RESLIB_INVALID_HANDLE) return 1;
  int mode = 0;
  if (GetAutoSetHidReg() != 0 && ChkAutoSetHidMode(h) == 0) {
    mode = GetHidModeReg();
    // With auto-set HID on, ChkAutoSetHidMode at 0 and registry mode 3, PermanentParameter runs
    // under report ID 2, and afterwards the report ID is set to 3.
    if (mode == kHidModeSwitchReport) SetReportID(h, 2);
  }
  PermanentParameter(h);
  if (mode == kHidModeSwitchReport) SetReportID(h, 3);
  return 1;
}

int ComputeRightUnit(int i) {
  return guarded_call(i, 0, [i](RESHANDLE h) {
    double period = 0;
    const long long kind = h & 0xFFFFFFFF;
    // For a serial controller the unit is read in microseconds; a USB controller uses 5 ms in
    // auto-set HID mode 1 and 16 ms otherwise.
    if (kind >= 300 && kind <= 308)
      period = GetRightCountUnitByIndex(i) / 1000000.0;
    else if (kind >= 200 && kind <= 208)
      period = GetAutoSetHidModeByIndex(i) == 1 ? 0.005 : 0.016;
    // The result counts how many periods fit in half a second, truncated: 5 ms gives 100, 16 ms
    // gives 31, a serial unit of 10000 gives 50, and any other kind gives 0.
    return period > 0 ? static_cast<int>(0.5 / period) : 0;
  });
}
