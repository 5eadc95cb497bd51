// The PCT side of the mapping tool, through caplib.
#include "caplib/caplib.h"
#include "panel_libraries.h"

namespace screenmap::pct {

int Start() {
  InitialPCTReslib(0, 1);
  return GetPCTTouchPanels();
}

int Displays() { return GetPCTScreens(); }

ui::Rect DisplayArea(int display) {
  int rect[4] = {};
  GetPCTScreenArea(display, rect);
  return {rect[0], rect[1], rect[2], rect[3]};
}

unsigned DeviceNumber(const std::string& device_name) { return GetPCTDevNum(device_name.c_str()); }

// A controller the settings program never showed has no parameter set loaded
// yet; without one the binding would be dropped.
void Bind(unsigned device, int display) {
  const int index = static_cast<int>(device);
  if (GetCurrAllParamasReg(index) == 0) GetCurrAllParamasFlash(index);
  SetPCTScreenNumber(index, static_cast<unsigned char>(display));
  WriteToFlash(index);
}

}  // namespace screenmap::pct
