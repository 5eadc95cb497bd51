// capfltsetup [first]: installs the PCT filter driver; prints nothing. The
// optional argument "first" is accepted and changes nothing.
#include "filter_installer.h"

int main() { return capfltsetup::install_filter_driver(); }
