// The settings program's queries that reach caplib. caplib and reslib both
// export double-click setters of their own, so their headers stay apart.
#include <algorithm>
#include <cwchar>
#include <string>

#include "ResAccess.h"
#include "caplib/caplib.h"
#include "platform/os.h"

extern "C" int CheckDigimonReg(void);  // reslib

int GetPCTFirmwareText(int i, wchar_t* out) {
  out[0] = 0;
  const int result = GetCurrFWID(i);
  if (result != 0) {
    const char* text = GetFWID(i);
    const std::wstring wide = platform::os::from_ansi(text ? text : "");
    const std::size_t n = std::min<std::size_t>(wide.size(), kFirmwareTextLength - 1);
    std::wmemcpy(out, wide.data(), n);
    out[n] = 0;
  }
  return result;
}

void CheckAllDigimonReg() {
  for (int k = 0; k < GetPCTTouchPanels(); ++k) CheckPCTDigimonReg(k);
  CheckDigimonReg();
}
