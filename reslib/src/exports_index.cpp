// Per-index data: pen sound data and the parameter block, on the controller
// and in the registry; the controllers' displays.
#include <algorithm>
#include <vector>

#include "displays.h"
#include "link.h"
#include "panels.h"
#include "platform/registry.h"
#include "settings.h"

using namespace reslib;

namespace {

// Values under this key map a panel, named "20-" plus its path, to a monitor interface path;
// assigned_display reads them and CheckDigimonReg writes them.
constexpr std::string_view kDigimonKey = "SOFTWARE\\Microsoft\\Wisp\\Pen\\Digimon";

// The first n block words of a panel, from EEPROM or the working copy.
std::optional<std::vector<std::int32_t>> read_block(const Panel& panel, bool eeprom, int n) {
  // If the controller does not answer any one word, the whole block is nullopt; each 16-bit word
  // is zero-extended to int32.
  std::vector<std::int32_t> values;
  for (int i = 0; i < n; ++i) {
    const auto word = read_word(panel, eeprom, kBlockWords[i]);
    if (!word) return std::nullopt;
    values.push_back(*word);
  }
  return values;
}

int copy_out(const std::optional<std::vector<std::int32_t>>& values, int* data) {
  // The caller's buffer must hold every value: 5 ints for the sound data, 16 for the whole block.
  if (!values || !data) return 0;
  std::copy(values->begin(), values->end(), data);
  return 1;
}

std::string digimon_value(const Panel& panel) { return "20-" + panel.path; }

// Display number whose monitor path the panel's pen-display assignment names, or -1.
int assigned_display(const Panel& panel) {
  // No value means no assignment; otherwise the first monitor whose non-empty interface path
  // occurs anywhere in the stored string wins.
  const auto value = platform::registry::get_string(kDigimonKey, digimon_value(panel));
  if (!value) return -1;
  const auto& monitors = displays();
  for (std::size_t d = 0; d < monitors.size(); ++d)
    if (!monitors[d].interface_path.empty() && value->find(monitors[d].interface_path) != std::string::npos)
      return static_cast<int>(d);
  return -1;
}

}  // namespace

extern "C" {

int GetPenSoundData(int index, int* data) {
  const auto panel = panel_at(index);
  // Sound data are the first five block words, read from the working copy.
  return panel ? copy_out(read_block(*panel, false, kSoundValues), data) : 0;
}

int SetPenSoundData(int index, const int* data) {
  const auto panel = panel_at(index);
  if (!panel || !data) return 0;
  // Each value is cut to 16 bits (70000 becomes 4464), and writing stops at the first refused
  // word, so earlier words may already be changed when 0 is returned.
  for (int i = 0; i < kSoundValues; ++i)
    if (!write_word(*panel, true, kBlockWords[i], static_cast<std::uint16_t>(data[i]))) return 0;
  return 1;
}

int GetPenSoundDataReg(int index, int* data) {
  const auto panel = panel_at(index);
  return panel ? copy_out(panel_values(panel->registry_key, "Sound", kSoundValues), data) : 0;
}

int SetPenSoundDataReg(int index, const int* data) {
  const auto panel = panel_at(index);
  return panel && data && set_panel_values(panel->registry_key, "Sound", {data, kSoundValues}) ? 1 : 0;
}

int GetAllDataFlash(int index, int* data) {
  const auto panel = panel_at(index);
  return panel ? copy_out(read_block(*panel, true, kBlockValues), data) : 0;
}

int SetTempDataReg(int index, const int* data) {
  const auto panel = panel_at(index);
  return panel && data && set_panel_values(panel->registry_key, "Params", {data, kBlockValues}) ? 1 : 0;
}

// The setters change the working words only: 2 when the controller runs on
// values its EEPROM does not keep, which the caller then makes permanent.
int MatchFlashAndRegData(int index) {
  const auto panel = panel_at(index);
  if (!panel) return 0;
  const auto kept = read_block(*panel, true, kBlockValues);
  const auto working = read_block(*panel, false, kBlockValues);
  // A failed read gives 0, so 0 means unknown rather than unequal.
  if (!kept || !working) return 0;
  return *working == *kept ? 1 : 2;
}

int SetAllResScreenNum(int index) {
  refresh_displays();
  int result = -1;
  const auto& all = panels();
  // Every listed panel is synchronised, not only index: a USB panel whose working display word is
  // 1 while the registry names monitor 0 gets 0 written and reports 0; serial panels keep their
  // word.
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Panel& panel = all[i];
    auto screen = read_word(panel, false, kWordDisplay);
    const int assigned = panel.bus == Bus::Usb ? assigned_display(panel) : -1;
    if (screen && assigned != -1 && assigned != *screen && write_word(panel, false, kWordDisplay, assigned))
      screen = static_cast<std::uint16_t>(assigned);
    // -1 when index is unlisted or its display word is unreadable.
    if (static_cast<int>(i) == index && screen) result = *screen;
  }
  return result;
}

int GetResScreenRotation(int display) {
  const auto& monitors = displays();
  if (display < 0 || display >= static_cast<int>(monitors.size())) return 0;
  const auto degrees = platform::display::orientation(monitors[display].device_name);
  // 270 degrees gives 3 and 360 wraps to 0; an unknown display or orientation gives 0.
  return degrees ? (*degrees / 90) % 4 : 0;
}

int CheckDigimonReg(void) {
  refresh_displays();
  if (platform::registry::open_key(kDigimonKey) != platform::registry::Status::Ok) return 0;
  int written = 0;
  const auto& monitors = displays();
  for (const Panel& panel : panels()) {
    if (panel.bus != Bus::Usb) continue;
    const auto screen = read_word(panel, false, kWordDisplay);
    // Skips panels whose display word is unreadable, lies beyond the monitor list or names a
    // monitor without an interface path.
    if (!screen || *screen >= monitors.size() || monitors[*screen].interface_path.empty()) continue;
    const std::string& path = monitors[*screen].interface_path;
    const auto current = platform::registry::get_string(kDigimonKey, digimon_value(panel));
    // A value that already contains the path is kept, so a second call writes nothing and returns
    // 0.
    if (current && current->find(path) != std::string::npos) continue;
    if (platform::registry::set_string(kDigimonKey, digimon_value(panel), path) == platform::registry::Status::Ok)
      ++written;
  }
  return written > 0 ? 1 : 0;
}

}  // extern "C"
