/*
 * Lets a 32-bit program on 64-bit Windows say, by name, that it cannot perform a device action.
 */
#include "wow64.h"

#include <windows.h>
#include <setupapi.h>

#include <cstdio>

#include "platform/process.h"

namespace platform::win32 {

bool refused_in_wow64(const char* action) {
  BOOL wow64 = FALSE;
  // A failed IsWow64Process call also gives false.
  if (!IsWow64Process(GetCurrentProcess(), &wow64) || !wow64) return false;
  // stem gives the program name without its folder or extension.
  const std::string program = process::own_path().stem().string();
  std::fprintf(stderr, "%s: cannot %s from a 32-bit program on 64-bit Windows; the 64-bit programs of the suite can\n",
               program.c_str(), action);
  std::fflush(stderr);
  SetLastError(ERROR_IN_WOW64);
  return true;
}

}  // namespace platform::win32
