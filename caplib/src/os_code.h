// The operating-system generation code (2000, 2003, 2006, 2012, 2015 ...) that
// several operations compare with thresholds.
#pragma once

namespace caplib {

// 0 when the version is unknown or cannot be read. A 10.0 system that is not a
// workstation also sets the server-edition flag.
int os_code();
bool server_edition();

}  // namespace caplib
