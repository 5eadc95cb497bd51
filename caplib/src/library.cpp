#include "caplib/caplib.h"

// Loading the library does no device work; programs call this once at start.
// The display table is built on request by the display-mapping code when it
// joins the library; until then get_screens has nothing to refresh.
extern "C" int InitialPCTReslib(int /*get_screens*/, int /*ignored*/) {
  ReenumPCTDevice(0);
  return 1;
}
