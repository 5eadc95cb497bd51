// The resistive side of the mapping tool, through reslib and the settings
// program's access layer, whose parameter lock it shares.
#include "ResAccess.h"
#include "panel_libraries.h"
#include "reslib/reslib.h"

namespace screenmap::res {

int Start() {
  InitialReslib(0, -1);
  return GetTouchPanels();
}

unsigned DeviceNumber(const std::string& device_name) {
  return static_cast<unsigned>(GetDevNum(device_name.c_str()));
}

void Bind(unsigned device, int display) {
  const int index = static_cast<int>(device);
  const RESHANDLE handle = OpenController(index);
  if (handle == RESLIB_INVALID_HANDLE) return;
  SetScreenNumber(handle, static_cast<unsigned short>(display));
  LockDeviceParam(index);
}

void EndDisplay() { ExitDisplayEvent(); }

}  // namespace screenmap::res
