// resfiltcheck: tells the installer whether the resistive HID filter driver
// is installed and working for an attached resistive panel. Prints one line,
// leaves "./filter.txt" when it is, and exits with 0 then, else with 1.
#include <cstdio>

#include "platform/startup.h"
#include "reslib/reslib.h"

int main() {
  if (const int code = platform::require_machine("resfiltcheck")) return code;
  InitialReslib(0, -1);
  if (GetTouchPanels() == 0) {
    std::fputs("There is no touch panel.\n", stdout);
    return 1;
  }
  // The filter manager's control device answers how many panels it filters.
  if (FilterDriverInstallNumber() <= 0) return 1;
  std::fputs("Filter driver exitst.\n", stdout);
  // The installer reads the marker; a file that cannot be written is not reported.
  if (std::FILE* marker = std::fopen("./filter.txt", "wb")) {
    std::fputs("ok", marker);
    std::fclose(marker);
  }
  return 0;
}
