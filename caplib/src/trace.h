// Diagnostic trace of the library's steps. Lines go nowhere unless the
// environment variable VELMORA_CAPLIB_TRACE is set, in which case they go to
// standard error for support.
#pragma once

namespace caplib {

#ifdef __clang__
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
#else
void trace(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));  // MinGW: the C99 formats
#endif

}  // namespace caplib
