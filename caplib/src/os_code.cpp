/*
 * Turns the operating-system version into a generation code that other operations compare with
 * thresholds, and records whether a 10.0 system is not a workstation. server_edition reports that
 * flag as left by the most recent os_code call.
 */
#include "os_code.h"

#include <platform/os.h>

namespace caplib {
namespace {

bool server_flag = false;

int code_of(const platform::os::Version& v) {
  using platform::os::PlatformId;
  switch (v.major) {
    // Each branch maps one major.minor pair; any pair not listed gives 0.
    case 3: return v.minor == 51 ? 351 : 0;
    case 4:
      if (v.minor == 0) return v.platform == PlatformId::Windows9x ? 95 : v.platform == PlatformId::WindowsNT ? 400 : 0;
      if (v.minor == 10) return 98;
      if (v.minor == 90) return 99;
      return 0;
    case 5:
      if (v.minor == 0) return 2000;
      return v.minor == 1 || v.minor == 2 ? 2003 : 0;
    // 6.0 and 6.1 give 2006, any later 6.x gives 2012.
    case 6: return v.minor <= 1 ? 2006 : 2012;
    case 10:
      if (v.minor != 0) return 0;
      if (v.product_type != platform::os::ProductType::Workstation) server_flag = true;
      return 2015;
    default: return 0;
  }
}

}  // namespace

int os_code() {
  // Reset on every call, so server_edition is true only when the last version read was a
  // non-workstation 10.0.
  server_flag = false;  // follows the version read now
  auto version = platform::os::version_extended();
  // Falls back to the basic query when the extended one gives nothing; 0 when both fail.
  if (!version) version = platform::os::version_basic();
  return version ? code_of(*version) : 0;
}

bool server_edition() { return server_flag; }

}  // namespace caplib
