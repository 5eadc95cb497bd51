/*
 * Writes printf-style lines prefixed "caplib: " to standard error. The environment variable is
 * read once, at the first call.
 */
#include "trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace caplib {

void trace(const char* format, ...) {
  static const bool enabled = std::getenv("VELMORA_CAPLIB_TRACE") != nullptr;
  if (!enabled) return;
  va_list args;
  va_start(args, format);
  std::fputs("caplib: ", stderr);
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
  va_end(args);
}

}  // namespace caplib
