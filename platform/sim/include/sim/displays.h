// Changing the machine's displays: the monitor layout, each display's
// orientation and the vendor display libraries.
//
// Profile schema ("displays"): "monitors": [{"device_name", "rect": [l, t, r, b],
// "primary", "orientation" (degrees), "interface_path"}]; "vendor_a" and
// "vendor_b": {"present": bool, ...}. A present vendor library reports the
// monitors' own names and orientations unless the profile gives its answers:
// vendor_a "displays": [{"display_name", "orientation"}]; vendor_b "adapters":
// [{"index", "display_name"}] and "modes": [{"adapter_index", "orientation"}]
// (null: the call fails).
#pragma once
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/display.h"

namespace sim::displays {

// Replaces the monitors by these rectangles, named \\.\DISPLAY1, 2, ... in
// order, unrotated; the one starting at (0, 0) is the primary.
void set_layout(const std::vector<platform::display::Rect>& rects);
// Sets a display's orientation (0, 90, 180 or 270 degrees); the display is
// named by device name (\\.\DISPLAY2), stripped name (DISPLAY2) or 1-based
// number. Throws StoreError for an unknown display or angle.
void rotate(std::string_view display, int degrees);
// "vendor_a" or "vendor_b": present or not, with optional answers of its own.
void set_vendor(std::string_view library, const nlohmann::json& settings);

}  // namespace sim::displays
