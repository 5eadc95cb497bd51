// The driver store: driver packages (INF files with [Version] DriverVer and the
// driver files they name in [SourceDisksFiles]) installed onto devices from an
// INF, kept as oem<N>.inf in %SYSTEMROOT%\Inf with their files in
// System32\Drivers, and uninstalled again. A package's ".sys" files are the
// machine's installed drivers by their stem ("capfilt.sys": "capfilt"), which
// bring up the drivers' control devices.
#include <fstream>
#include <iterator>
#include <set>

#include "change_notices.h"
#include "platform/devices.h"
#include "platform/profile.h"
#include "sim/control_models.h"
#include "sim/events.h"
#include "sim/hardware.h"
#include "sim/machine.h"
#include "sim/store.h"
#include "text_case.h"

namespace platform::devices {
namespace {

namespace fs = std::filesystem;

fs::path inf_folder() { return system_root() / "Inf"; }
fs::path driver_folder() { return system_root() / "System32" / "Drivers"; }

std::string narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

std::string driver_version(const fs::path& inf) {
  return narrow(platform::profile::read_string(inf, L"Version", L"DriverVer", L""));
}

// The files a package names; empty for a file that is not a driver package.
std::vector<std::string> driver_files(const fs::path& inf) {
  std::vector<std::string> files;
  if (driver_version(inf).empty()) return files;
  for (const auto& key : platform::profile::section_keys(inf, L"SourceDisksFiles").value_or(std::vector<std::wstring>{}))
    files.push_back(narrow(key));
  return files;
}

// Machine driver names of a package: the stems of its ".sys" files.
std::set<std::string> drivers_of(const std::vector<std::string>& files) {
  std::set<std::string> drivers;
  for (const auto& file : files)
    if (sim::upper(fs::path(file).extension().string()) == ".SYS") drivers.insert(fs::path(file).stem().string());
  return drivers;
}

std::vector<fs::path> store_packages() {
  std::vector<fs::path> packages;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(inf_folder(), error)) {
    const std::string name = sim::upper(entry.path().filename().string());
    if (name.starts_with("OEM") && name.ends_with(".INF")) packages.push_back(entry.path());
  }
  return packages;
}

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The store's copy of a package: the same text again keeps its oem<N>.inf.
fs::path add_to_store(const fs::path& inf) {
  const std::string text = contents(inf);
  for (const auto& package : store_packages())
    if (contents(package) == text) return package;
  std::error_code error;
  fs::path target;
  for (int n = 0; fs::exists(target = inf_folder() / ("oem" + std::to_string(n) + ".inf"), error); ++n) {
  }
  fs::create_directories(inf_folder(), error);
  std::ofstream(target, std::ios::binary) << text;
  return target;
}

// Copies the package's files from beside the INF; a file that is not there is
// written as a stand-in that names the package, so the install is visible.
void copy_driver_files(const fs::path& inf, const std::vector<std::string>& files) {
  std::error_code error;
  fs::create_directories(driver_folder(), error);
  for (const auto& file : files) {
    const fs::path source = inf.parent_path() / file;
    const fs::path target = driver_folder() / file;
    if (fs::is_regular_file(source, error))
      fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
    else
      std::ofstream(target, std::ios::binary) << "simulated driver " << file << " " << driver_version(inf) << "\n";
  }
}

bool matches_present_device(std::string_view hardware_id) {
  const auto tree = sim::hardware::tree();
  for (const auto& node : tree->nodes)
    if (node.present())
      for (const auto& id : node.hardware_ids)
        if (sim::same_text(id, hardware_id)) return true;
  return false;
}

bool reboot_after_update() {
  sim::Transaction tx(sim::Transaction::Mode::Read);
  const auto installations = tx.state("installations");
  return installations.is_object() && installations.value("reboot_after_update", false);
}

}  // namespace

UpdateResult update_driver(std::string_view hardware_id, const std::filesystem::path& inf, bool force) {
  try {
    std::error_code error;
    const auto files = driver_files(inf);
    if (!fs::is_regular_file(inf, error) || files.empty() || hardware_id.empty()) return {};
    if (!matches_present_device(hardware_id)) return {};
    const fs::path package = add_to_store(inf);
    copy_driver_files(inf, files);
    sim::Transaction tx;
    for (const auto& driver : drivers_of(files)) sim::control::set_driver_installed(driver, true);
    sim::notices::changed(tx, sim::notices::Change::Devices);  // the device restarts on its new driver
    sim::append_event("pnp", hardware_id,
                      "update " + package.filename().string() + (force ? " force" : "") + " from " + inf.string());
    tx.commit();
    return {true, reboot_after_update()};
  } catch (const std::exception&) {
    return {};
  }
}

std::filesystem::path system_root() { return sim::machine_directory() / "systemroot"; }

bool uninstall_oem_inf(std::string_view inf_name, bool force) {
  if (inf_name.empty() || inf_name.find_first_of("/\\") != std::string_view::npos || inf_name.find("..") != std::string_view::npos)
    return false;
  try {
    const fs::path inf = inf_folder() / std::string(inf_name);
    std::error_code error;
    if (!fs::is_regular_file(inf, error)) return false;
    const auto drivers = drivers_of(driver_files(inf));
    bool in_use = false;
    for (const auto& driver : drivers) in_use = in_use || sim::control::driver_installed(driver);
    if (in_use && !force) return false;
    if (!fs::remove(inf, error)) return false;
    fs::path pnf = inf;
    fs::remove(pnf.replace_extension(".pnf"), error);

    // A driver stays installed while another package of the store still has it.
    std::set<std::string> kept;
    for (const auto& package : store_packages())
      for (const auto& driver : drivers_of(driver_files(package))) kept.insert(driver);
    sim::Transaction tx;
    for (const auto& driver : drivers)
      if (!kept.contains(driver)) sim::control::set_driver_installed(driver, false);
    sim::append_event("pnp", std::string(inf_name), force ? "uninstall force" : "uninstall");
    tx.commit();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace platform::devices
