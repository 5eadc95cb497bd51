// Changes to the machine's "displays" state.
#include <string>

#include "change_notices.h"
#include "sim/displays.h"
#include "sim/store.h"

namespace sim::displays {
namespace {

using nlohmann::json;

// Normalises a non-object state to an object, applies the change, and writes it back. The Displays
// notice is raised only when the "monitors" value differs, so vendor-only edits send none. An
// exception thrown by the change escapes before commit().
template <class Change>
void change_displays(Change&& change) {
  Transaction tx;
  json displays = tx.state("displays");
  if (!displays.is_object()) displays = json::object();
  const json monitors_before = displays.value("monitors", json());
  change(displays);
  tx.set_state("displays", displays);
  if (displays.value("monitors", json()) != monitors_before) notices::changed(tx, notices::Change::Displays);
  tx.commit();
}

// Uses the same form as the default name in display.cpp, so index 1 is \\.\DISPLAY2 in both files.
std::string device_name(std::size_t index) { return "\\\\.\\DISPLAY" + std::to_string(index + 1); }

bool names(const json& monitor, std::size_t index, std::string_view display) {
  const std::string name = monitor.value("device_name", device_name(index));
  // Three spellings are accepted. For the default first monitor, these are "\\.\DISPLAY1",
  // "DISPLAY1" or "1". A name with no backslash makes rfind return npos, and npos + 1 wraps to 0,
  // so the whole name is compared.
  return display == name || display == name.substr(name.rfind('\\') + 1) || display == std::to_string(index + 1);
}

}  // namespace

// Replaces every monitor, so stored interface paths and orientations are dropped. Every rect with
// its top-left at (0,0) is marked primary, which means a layout can have none or several.
void set_layout(const std::vector<platform::display::Rect>& rects) {
  change_displays([&](json& displays) {
    json monitors = json::array();
    for (std::size_t i = 0; i < rects.size(); ++i) {
      const auto& r = rects[i];
      monitors.push_back({{"device_name", device_name(i)},
                          {"rect", {r.left, r.top, r.right, r.bottom}},
                          {"primary", r.left == 0 && r.top == 0},
                          {"orientation", 0}});
    }
    displays["monitors"] = monitors;
  });
}

void rotate(std::string_view display, int degrees) {
  // Validation happens before any transaction opens.
  if (degrees != 0 && degrees != 90 && degrees != 180 && degrees != 270)
    throw StoreError("orientation must be 0, 90, 180 or 270 degrees");
  change_displays([&](json& displays) {
    json& monitors = displays["monitors"];
    for (std::size_t i = 0; monitors.is_array() && i < monitors.size(); ++i) {
      if (!names(monitors[i], i, display)) continue;
      monitors[i]["orientation"] = degrees;
      // Only the first monitor that matches is rotated; returning here skips the "no display"
      // error.
      return;
    }
    // Throwing from inside the change leaves the transaction uncommitted.
    throw StoreError("no display " + std::string(display));
  });
}

// The settings replace the library's whole object rather than merging into it.
void set_vendor(std::string_view library, const json& settings) {
  if (library != "vendor_a" && library != "vendor_b") throw StoreError("no vendor library " + std::string(library));
  change_displays([&](json& displays) { displays[std::string(library)] = settings; });
}

}  // namespace sim::displays
