// Device installation from an i386 program on 64-bit Windows: the class
// installers and driver updates of SetupAPI and newdev refuse to run inside
// WoW64, so such a program says so instead of failing without a word.
#pragma once

namespace platform::win32 {

// True when the process runs inside WoW64; it then prints one line on
// stderr that names the action and sets the error ERROR_IN_WOW64.
bool refused_in_wow64(const char* action);

}  // namespace platform::win32
