#include "batch_files.h"

#include <algorithm>
#include <fstream>

#include <platform/process.h>

#include "caplib/caplib.h"
#include "controller_table.h"
#include "trace.h"

namespace caplib {

bool safe_batch_argument(std::string_view id) {
  return id.find_first_of("\"%^|<>\r\n") == std::string_view::npos && !id.ends_with('\\');
}

std::vector<std::string> batch_lines(std::string_view pattern, const std::vector<std::string>& ids) {
  std::vector<std::string> lines;
  const auto slot = pattern.find("%s");
  for (const auto& id : ids) {
    if (!safe_batch_argument(id)) {
      trace("id left out of the batch file: %s", id.c_str());
      continue;
    }
    lines.push_back(std::string(pattern.substr(0, slot)) + id + std::string(pattern.substr(slot + 2)));
  }
  return lines;
}

bool write_batch_file(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  for (const auto& line : lines) file << line << '\n';
  return static_cast<bool>(file.flush());
}

}  // namespace caplib

namespace {

using namespace caplib;

constexpr const char* kRemoveMouseFile = "remove_pct_mouse.bat";
constexpr const char* kScanFile = "scandevice.bat";
constexpr const char* kDisableFile = "disable_pct.bat";
constexpr const char* kEnableFile = "enable_pct.bat";

// Runs a batch file of the program's folder and waits for it to end; 0 when
// the folder is unknown, -1 when the batch cannot be started.
int run_beside_program(const char* name) {
  const std::string folder = platform::process::own_directory();
  if (folder.empty()) return 0;
  return platform::process::run_batch(folder + name).value_or(-1);
}

int write_and_run(const char* name, const std::vector<std::string>& lines) {
  const std::string folder = platform::process::own_directory();
  if (folder.empty() || !write_batch_file(folder + name, lines)) return 0;
  return run_beside_program(name);
}

// Each controller's mouse hardware id, left out when it occurs within the
// previous controller's.
std::vector<std::string> mouse_ids() {
  std::vector<std::string> ids;
  const int count = std::min(table().mouse_count, kMaxControllers);
  for (int i = 0; i < count; ++i) {
    const std::string_view id = table().records[static_cast<std::size_t>(i)].mouse_hardware_id.view();
    if (i > 0 && table().records[static_cast<std::size_t>(i - 1)].mouse_hardware_id.view().find(id) != std::string_view::npos)
      continue;
    ids.emplace_back(id);
  }
  return ids;
}

// Each controller's USB id that names a USB device and (after the first)
// does not contain the previous controller's.
std::vector<std::string> usb_ids() {
  std::vector<std::string> ids;
  for (int i = 0; i < table().count; ++i) {
    const std::string_view id = table().records[static_cast<std::size_t>(i)].usb_id.view();
    if (id.find("USB") == std::string_view::npos) continue;
    if (i > 0 && id.find(table().records[static_cast<std::size_t>(i - 1)].usb_id.view()) != std::string_view::npos)
      continue;
    ids.emplace_back(id);
  }
  return ids;
}

}  // namespace

extern "C" {

int RescanPCTDevice(void) { return write_and_run(kScanFile, {"Devcon.exe rescan"}); }

int RemovePCTMouseDriver(void) { return write_and_run(kRemoveMouseFile, batch_lines("Devcon.exe remove \"%s\"", mouse_ids())); }

int SetPCTDisableEnableFile(void) {
  if (table().count == 0) return 0;
  const std::string folder = platform::process::own_directory();
  const auto ids = usb_ids();
  if (folder.empty() || !write_batch_file(folder + kDisableFile, batch_lines("Devcon.exe disable \"%s*\"", ids)) ||
      !write_batch_file(folder + kEnableFile, batch_lines("Devcon.exe enable \"%s*\"", ids)))
    return 0;
  return 1;
}

int DisablePCTDevice(void) { return run_beside_program(kDisableFile); }

int EnablePCTDevice(void) { return run_beside_program(kEnableFile); }

}  // extern "C"
