// Operating-system version, language and code page from Windows itself. The
// application manifest declares the systems the suite knows, so the version
// queries report the true version.
#include <windows.h>

#include "platform/os.h"

namespace platform::os {
namespace {

Version version_of(const OSVERSIONINFOW& info) {
  Version v;
  v.major = info.dwMajorVersion;
  v.minor = info.dwMinorVersion;
  v.build = info.dwBuildNumber;
  v.platform = static_cast<PlatformId>(info.dwPlatformId);
  return v;
}

}  // namespace

std::optional<Version> version_extended() {
  OSVERSIONINFOEXW info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info))) return std::nullopt;
  Version v = version_of(*reinterpret_cast<OSVERSIONINFOW*>(&info));
  v.product_type = static_cast<ProductType>(info.wProductType);
  return v;
}

std::optional<Version> version_basic() {
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExW(&info)) return std::nullopt;
  return version_of(info);
}

std::uint16_t system_default_language() { return GetSystemDefaultLangID(); }

std::uint32_t ansi_code_page() { return GetACP(); }

}  // namespace platform::os
