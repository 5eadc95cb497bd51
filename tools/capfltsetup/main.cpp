// capfltsetup [first]: installs the PCT filter driver; prints nothing. The
// optional argument "first" is accepted and changes nothing.
#include "filter_installer.h"
#include "platform/startup.h"

int main() {
  if (const int code = platform::require_machine("capfltsetup")) return code;
  return capfltsetup::install_filter_driver();
}
