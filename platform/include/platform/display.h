// Display services: monitors, display adapters, current settings, the vendor
// display libraries (present or not) and the system's double-click settings.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::display {

struct Rect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct Monitor {
  Rect rect;
  std::string device_name;    // \\.\DISPLAY1
  std::string interface_path; // monitor device interface path
  bool primary = false;
};

// Monitors in enumeration order.
std::vector<Monitor> monitors();

// The monitors attached to each display adapter, adapter by adapter, asked for
// their device-interface names: device name \\.\DISPLAY1\Monitor0 and the
// monitor's interface path.
struct AttachedMonitor {
  std::string device_name;
  std::string interface_path;
};
std::vector<AttachedMonitor> attached_monitors();

// Current orientation of a display in degrees (0, 90, 180, 270); nullopt when unreadable.
std::optional<int> orientation(const std::string& device_name);

struct ScreenSize {
  std::int32_t width = 0, height = 0;
};
ScreenSize primary_screen_size();
ScreenSize virtual_screen_size();

// System double-click settings.
std::uint32_t double_click_time();
bool set_double_click_time(std::uint32_t ms);
std::uint32_t double_click_width();
std::uint32_t double_click_height();
bool set_double_click_size(std::uint32_t width, std::uint32_t height);

// First vendor display library: display name and orientation per index until a call fails.
struct VendorDisplay {
  std::string display_name;
  int orientation = 0;
};
bool vendor_a_present();
std::optional<VendorDisplay> vendor_a_display(int index);

// Second vendor display library: adapters, then display modes per adapter.
struct VendorAdapter {
  int index = 0;
  std::string display_name;
};
struct VendorMode {
  int adapter_index = 0;
  int orientation = 0;
};
bool vendor_b_present();
std::optional<std::vector<VendorAdapter>> vendor_b_adapters();
std::optional<std::vector<VendorMode>> vendor_b_modes();

}  // namespace platform::display
