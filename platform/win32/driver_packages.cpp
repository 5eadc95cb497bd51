// Driver update from an INF and the OEM INF store.
#include <windows.h>
#include <newdev.h>
#include <setupapi.h>

#include "platform/devices.h"
#include "wide_text.h"
#include "wow64.h"

namespace platform::devices {

UpdateResult update_driver(std::string_view hardware_id, const std::filesystem::path& inf, bool force) {
  // When the WoW64 check refuses, a default UpdateResult is returned.
  if (win32::refused_in_wow64("install a driver")) return {};
  BOOL reboot = FALSE;
  const bool ok = UpdateDriverForPlugAndPlayDevicesW(nullptr, win32::wide(hardware_id).c_str(), inf.wstring().c_str(),
                                                     force ? INSTALLFLAG_FORCE : 0, &reboot);
  // A reboot is reported only when the update itself succeeded.
  return {ok, ok && reboot};
}

std::filesystem::path system_root() {
  wchar_t folder[MAX_PATH] = {};
  const UINT length = GetWindowsDirectoryW(folder, MAX_PATH);
  // Returns an empty path when the call fails or the folder would not fit in MAX_PATH.
  return length > 0 && length < MAX_PATH ? std::filesystem::path(folder) : std::filesystem::path();
}

bool uninstall_oem_inf(std::string_view inf_name, bool force) {
  // force passes SUOI_FORCEDELETE; otherwise no flags are passed.
  return SetupUninstallOEMInfW(win32::wide(inf_name).c_str(), force ? SUOI_FORCEDELETE : 0, nullptr);
}

}  // namespace platform::devices
