// What the tests cannot prove under Wine is skipped there, with the reason.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

namespace win32_test {

inline bool under_wine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

}  // namespace win32_test

#define SKIP_UNDER_WINE(what) \
  if (win32_test::under_wine()) GTEST_SKIP() << "Wine does not model " what
