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
  ui::Rect area;
  GetPCTScreenArea(display, &area.left, &area.top, &area.right, &area.bottom);
  return area;
}

unsigned DeviceNumber(const std::string& device_name) { return GetPCTDevNum(device_name.c_str()); }

void Bind(unsigned device, int display) {
  const int index = static_cast<int>(device);
  SetPCTScreenNumber(index, static_cast<unsigned char>(display));
  WriteToFlash(index);
}

}  // namespace screenmap::pct
