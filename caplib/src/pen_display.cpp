/*
 * Reads and writes the pen display assignment in the Digimon key and keeps it in step with each
 * controller's screen number. The exported functions enumerate the displays first, so monitor
 * paths come from a fresh display table. The check writes only when the stored value lacks the
 * monitor path of the controller's screen. SetAllPCTScreenNum copies stored assignments back into
 * the screen numbers.
 */
#include "pen_display.h"

#include <algorithm>

#include <platform/registry.h>

#include "caplib/caplib.h"
#include "controller_table.h"
#include "display_table.h"
#include "trace.h"

namespace caplib {
namespace {

namespace reg = platform::registry;

constexpr std::size_t kMaxValueLength = 260;

std::string value_name(const ControllerRecord& record) { return "20-" + std::string(record.digitizer_path.view()); }

const ControllerRecord* with_digitizer(int index) {
  const ControllerRecord* record = controller(index);
  // A controller without a digitizer path has no value name, and every caller treats it as
  // failure.
  return record && !record->digitizer_path.empty() ? record : nullptr;
}

std::string_view monitor_path(int display) {
  // The bound is the table's capacity, not its count; an out-of-range number gives an empty path.
  return display >= 0 && display < kMaxDisplays ? displays().monitor_paths[static_cast<std::size_t>(display)].view()
                                                 : std::string_view();
}

}  // namespace

bool GetDigiScreensReg(int index, std::string& value) {
  if (reg::open_key(kDigimonKey) != reg::Status::Ok) return false;
  const ControllerRecord* record = with_digitizer(index);
  if (record == nullptr) return false;
  const auto stored = reg::query(kDigimonKey, value_name(*record));
  if (stored.status != reg::Status::Ok) return false;
  const auto& data = stored.value.data;
  const std::size_t length = std::min(data.size(), kMaxValueLength);
  value.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(length));
  // Data beyond 260 bytes is dropped first. The value is then cut at the first NUL, so a
  // terminator stored with the string data does not end up in value.
  value.resize(value.find('\0') == std::string::npos ? value.size() : value.find('\0'));
  return true;
}

int SetDigiScreensReg(int index, int display) {
  const ControllerRecord* record = with_digitizer(index);
  if (record == nullptr) return 0;
  switch (reg::open_key(kDigimonKey)) {
    case reg::Status::Ok: break;
    // Returns before any write, so the caller sees success while the assignment stays unchanged.
    case reg::Status::KeyMissing: return 1;
    default: return 0;
  }
  // An assignment to no monitor would unmap the pen; leave the value alone.
  const std::string_view path = monitor_path(display);
  if (path.empty()) return 0;
  return reg::set_string(kDigimonKey, value_name(*record), path) == reg::Status::Ok ? 1 : 0;
}

}  // namespace caplib

extern "C" {

int SetPCTDigiScreensReg(int index, int display) { return caplib::SetDigiScreensReg(index, display); }

int CheckPCTDigimonReg(int index) {
  if (!caplib::enumerate_displays()) return 0;
  if (GetCurrAllParamasReg(index) == 0 && GetCurrAllParamasFlash(index) == 0) return 0;
  const int screen = GetPCTScreenNumber(index);
  const std::string_view path = caplib::monitor_path(screen);
  if (path.empty()) return 0;
  std::string assigned;
  // This is a substring test: the stored value only has to contain the monitor path, and then 0 is
  // returned without a write.
  if (caplib::GetDigiScreensReg(index, assigned) && assigned.find(path) != std::string::npos) return 0;
  caplib::trace("pen display of controller %d set to display %d", index, screen);
  return caplib::SetDigiScreensReg(index, screen);
}

int GetPCTDigimonScreenNumReg(int index) {
  if (!caplib::enumerate_displays()) return -1;
  std::string assigned;
  if (!caplib::GetDigiScreensReg(index, assigned)) return -1;
  for (int d = 0; d < caplib::displays().count; ++d) {
    const std::string_view path = caplib::monitor_path(d);
    // The first display whose monitor path occurs in the value wins; -1 when none does.
    if (!path.empty() && assigned.find(path) != std::string::npos) return d;
  }
  return -1;
}

int SetAllPCTScreenNum(int index) {
  int screen = -1;
  for (int i = 0; i < caplib::table().count; ++i) {
    const int assigned = GetPCTDigimonScreenNumReg(i);
    if (assigned != -1 && assigned != GetPCTScreenNumber(i)) SetPCTScreenNumber(i, assigned);
    if (i == index) screen = GetPCTScreenNumber(i);
  }
  // Stays -1 when index is not below the controller count, because screen is set only when the
  // loop reaches it.
  return screen;
}

}  // extern "C"
