/*
 * Finds driver packages in the system's OEM INF store by the driver files listed in their
 * SourceDisksFiles section, and reads a package's DriverVer. The public functions combine
 * store_packages, names_file and driver_version to uninstall a driver's packages, report its
 * installed version, and compare that version with a package shipped beside the program. File
 * names are compared case-insensitively throughout.
 */
#include "driver_packages.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include <platform/devices.h>
#include <platform/os.h>
#include <platform/process.h>
#include <platform/profile.h>

namespace drvclean {
namespace {

namespace fs = std::filesystem;

std::string lower(std::string_view text) {
  std::string out(text);
  // Lowercases byte by byte. The cast to unsigned char keeps bytes above 127 valid input for
  // std::tolower.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// The store's packages in name order, the order a directory listing gives on
// the system's file system.
std::vector<fs::path> store_packages() {
  std::vector<fs::path> packages;
  std::error_code error;
  // With the error_code overload, an Inf folder that cannot be opened leaves the list empty
  // instead of throwing.
  for (const auto& entry : fs::directory_iterator(platform::devices::system_root() / "Inf", error)) {
    const std::string name = lower(entry.path().filename().string());
    if (name.starts_with("oem") && name.ends_with(".inf")) packages.push_back(entry.path());
  }
  // Names are compared lowercased, so "OEM10.inf" sorts before "oem2.inf". installed_version
  // depends on this order, because its last match wins.
  std::sort(packages.begin(), packages.end(),
            [](const fs::path& a, const fs::path& b) { return lower(a.filename().string()) < lower(b.filename().string()); });
  return packages;
}

bool names_file(const fs::path& inf, std::string_view driver_file) {
  const auto keys = platform::profile::section_keys(inf, L"SourceDisksFiles");
  // A package without the section names no file.
  if (!keys) return false;
  const std::string wanted = lower(driver_file);
  return std::any_of(keys->begin(), keys->end(),
                     [&](const std::wstring& key) { return lower(platform::os::to_ansi(key)) == wanted; });
}

std::string driver_version(const fs::path& inf, std::wstring_view fallback) {
  return platform::os::to_ansi(platform::profile::read_string(inf, L"Version", L"DriverVer", fallback));
}

}  // namespace

void remove_packages_of(std::string_view driver_file) {
  const auto packages = store_packages();
  // Returning here also skips the deletion of the driver file below.
  if (packages.empty()) return;
  for (const auto& package : packages)
    if (names_file(package, driver_file)) platform::devices::uninstall_oem_inf(package.filename().string(), true);
  std::error_code error;
  // Any error, including a file that is already gone, stays in error and is ignored.
  fs::remove(platform::devices::system_root() / "System32" / "Drivers" / std::string(driver_file), error);
}

std::optional<std::string> installed_version(std::string_view driver_file) {
  std::string version = "none";
  // Each match overwrites version, so the matching package that comes last in name order decides
  // the result.
  for (const auto& package : store_packages())
    if (names_file(package, driver_file)) version = driver_version(package, L"NONE");
  // A version text that still reads "none" counts as no package.
  if (version.find("none") != std::string::npos) return std::nullopt;
  return version;
}

std::optional<std::string> package_version(const fs::path& inf) {
  std::error_code error;
  // A missing path, a folder or a failed check all give nullopt.
  if (!fs::is_regular_file(inf, error)) return std::nullopt;
  const std::string version = driver_version(inf, L"");
  if (version.empty()) return std::nullopt;
  return version;
}

bool older_than_shipped(const std::string& installed, const char* shipped_package) {
  const auto shipped = package_version(platform::process::own_directory() + shipped_package);
  // This is a substring test. Any installed text that lacks the shipped version gives true,
  // whether that text is older or newer.
  return shipped && installed.find(*shipped) == std::string::npos;
}

}  // namespace drvclean
