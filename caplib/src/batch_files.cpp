#include "batch_files.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include <platform/devices.h>
#include <platform/files.h>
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

// Replaced whole, so that a program running the file meanwhile never reads it cut short.
bool write_batch_file(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + '\n';
  return !platform::files::replace_whole(path, text);
}

std::string devcon_command(std::string_view arguments) {
  const auto devcon = platform::devices::system_root() / "System32" / "Devcon.exe";
  return "\"" + devcon.string() + "\" " + std::string(arguments);
}

}  // namespace caplib

namespace {

using namespace caplib;

constexpr const char* kRemoveMouseFile = "remove_pct_mouse.bat";
constexpr const char* kScanFile = "scandevice.bat";
constexpr const char* kDisableFile = "disable_pct.bat";
constexpr const char* kEnableFile = "enable_pct.bat";

// Writes a batch file beside the running program and runs it there, waiting
// for its end: the wait result, 0 when the folder is unknown or the file
// cannot be written, -1 when the batch cannot be started. A file is always
// written before it runs, so that what runs is what the library wrote.
int write_and_run(const char* name, const std::vector<std::string>& lines) {
  const std::string folder = platform::process::own_directory();
  if (folder.empty() || !write_batch_file(folder + name, lines)) return 0;
  return platform::process::run_batch(folder + name).value_or(-1);
}

std::string disable_pattern() { return devcon_command("disable \"%s*\""); }
std::string enable_pattern() { return devcon_command("enable \"%s*\""); }

// The USB ids of the lines of a batch file that have the pattern's form and
// a safe id; nullopt when the file cannot be read.
std::optional<std::vector<std::string>> ids_in_batch_file(const std::string& path, std::string_view pattern) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  const auto slot = pattern.find("%s");
  const std::string_view before = pattern.substr(0, slot), after = pattern.substr(slot + 2);
  std::vector<std::string> ids;
  for (std::string line; std::getline(file, line);) {
    if (line.ends_with('\r')) line.pop_back();
    if (line.size() < before.size() + after.size() || !line.starts_with(before) || !line.ends_with(after)) continue;
    std::string id = line.substr(before.size(), line.size() - before.size() - after.size());
    if (safe_batch_argument(id) && id.find("USB") != std::string::npos) ids.push_back(std::move(id));
  }
  return ids;
}

// Runs the file that SetPCTDisableEnableFile wrote, written anew from its own
// well-formed lines: the ids stay those it chose (the enable file is run
// while the disabled controllers are missing from the table), and whatever
// else the file may have come to hold since is never run.
int rewrite_and_run(const char* name, const std::string& pattern) {
  const std::string folder = platform::process::own_directory();
  if (folder.empty()) return 0;
  const auto ids = ids_in_batch_file(folder + name, pattern);
  if (!ids) return -1;
  return write_and_run(name, batch_lines(pattern, *ids));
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

int RescanPCTDevice(void) { return write_and_run(kScanFile, {devcon_command("rescan")}); }

int RemovePCTMouseDriver(void) {
  return write_and_run(kRemoveMouseFile, batch_lines(devcon_command("remove \"%s\""), mouse_ids()));
}

int SetPCTDisableEnableFile(void) {
  if (table().count == 0) return 0;
  const std::string folder = platform::process::own_directory();
  const auto ids = usb_ids();
  if (folder.empty() || !write_batch_file(folder + kDisableFile, batch_lines(disable_pattern(), ids)) ||
      !write_batch_file(folder + kEnableFile, batch_lines(enable_pattern(), ids)))
    return 0;
  return 1;
}

int DisablePCTDevice(void) { return rewrite_and_run(kDisableFile, disable_pattern()); }

int EnablePCTDevice(void) { return rewrite_and_run(kEnableFile, enable_pattern()); }

}  // extern "C"
