// Driver packages in the OEM INF store (%SYSTEMROOT%\Inf\Oem*.inf), found by
// the driver files their [SourceDisksFiles] section names, and the driver
// version of a package ([Version] DriverVer).
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace drvclean {

// Uninstalls (forced) every store package that names the file, then deletes
// System32\Drivers\<file>; nothing happens while the store has no Oem*.inf.
// Results are ignored: removal is best effort.
void remove_packages_of(std::string_view driver_file);

// DriverVer of the last store package naming the file ("NONE" when that
// package has none); nullopt when no package names it.
std::optional<std::string> installed_version(std::string_view driver_file);

// DriverVer of a package file; nullopt when the file or the value is missing.
std::optional<std::string> package_version(const std::filesystem::path& inf);

// True when the installed version text does not contain the version of the
// named package beside the program; false when that package has no version.
bool older_than_shipped(const std::string& installed, const char* shipped_package);

}  // namespace drvclean
