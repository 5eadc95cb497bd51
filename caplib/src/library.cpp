#include "caplib/caplib.h"

// Loading the library does no device work; programs call this once at start,
// with get_screens set when they need display mapping.
extern "C" int InitialPCTReslib(int get_screens, int /*ignored*/) {
  ReenumPCTDevice(0);
  if (get_screens != 0) GetPCTScreens();
  return 1;
}
