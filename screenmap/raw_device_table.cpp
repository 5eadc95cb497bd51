#include "raw_device_table.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "panel_libraries.h"
#include "platform/rawinput.h"

namespace screenmap {
namespace {

using platform::rawinput::Type;

// Hardware-id fragments of the touch controllers the tool accepts. The last one
// is the USB vendor of the resistive panels that reslib drives on this machine.
constexpr std::array<std::string_view, 9> kAcceptedFragments{
    "VID_1BFD", "VID_1DDB", "VID_22B9", "VID_1234&PID_8888", "VID_2149",
    "VID_2575", "VID_2619", "ROOT#MOUSE#", "VID_6615"};

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

}  // namespace

bool IsTouchControllerName(const std::string& upper_name) {
  return std::any_of(kAcceptedFragments.begin(), kAcceptedFragments.end(),
                     [&](std::string_view fragment) { return upper_name.find(fragment) != std::string::npos; });
}

void RawDeviceTable::Build(int pct_panels, int resistive_panels) {
  count_ = 0;
  const auto list = platform::rawinput::devices();
  if (!list) return;
  std::vector<std::uint64_t> inputs;
  for (const auto& entry : *list)
    if (entry.type == Type::Mouse || entry.type == Type::Hid) inputs.push_back(entry.handle);
  // One pointing device alone is taken for the system's mouse: nothing to map.
  if (inputs.size() <= 1) return;

  for (const std::uint64_t handle : inputs) {
    const auto name = platform::rawinput::device_name(handle);
    if (!name) continue;
    const std::string upper_name = upper(*name);
    if (!IsTouchControllerName(upper_name)) continue;
    if (pct_panels > 0) {
      const unsigned number = pct::DeviceNumber(upper_name);
      if (number <= kLastDeviceNumber) {
        Append(handle, number, PanelKind::Pct);
        continue;
      }
    }
    if (resistive_panels > 0) {
      const unsigned number = res::DeviceNumber(upper_name);
      if (number <= kLastDeviceNumber) Append(handle, number, PanelKind::Resistive);
    }
  }
}

void RawDeviceTable::Append(std::uint64_t handle, unsigned number, PanelKind kind) {
  if (count_ == kCapacity) return;
  devices_[count_++] = {handle, static_cast<std::uint8_t>(number), kind};
}

}  // namespace screenmap
