// Monitors, display adapters, display settings, screen sizes and the
// double-click settings, through the window manager and GDI.
#include <windows.h>

#include "physical_pixels.h"
#include "platform/display.h"
#include "wide_text.h"

namespace platform::display {
namespace {

// Callback for EnumDisplayMonitors; list is the vector that monitors() passes through LPARAM. It
// returns TRUE even when the info cannot be read, so that monitor is skipped and enumeration goes
// on.
BOOL CALLBACK add_monitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFOEXW info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(monitor, &info)) return TRUE;
  Monitor m;
  m.rect = {info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right, info.rcMonitor.bottom};
  m.device_name = win32::utf8(info.szDevice);
  m.primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
  DISPLAY_DEVICEW device{};
  device.cb = sizeof device;
  // Asks for the first display device on the monitor's device name. The interface-name flag makes
  // DeviceID hold the interface path, which stays empty if the call fails.
  if (EnumDisplayDevicesW(info.szDevice, 0, &device, EDD_GET_DEVICE_INTERFACE_NAME))
    m.interface_path = win32::utf8(device.DeviceID);
  reinterpret_cast<std::vector<Monitor>*>(list)->push_back(std::move(m));
  return TRUE;
}

bool set_mouse_parameter(UINT action, UINT value) {
  // Writes the setting to the user profile and broadcasts the change to other programs.
  return SystemParametersInfoW(action, value, nullptr, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE) != 0;
}

}  // namespace

std::vector<Monitor> monitors() {
  // Within this scope the monitor rectangles come in physical pixels, whatever the process's own
  // DPI awareness.
  const win32::PhysicalPixels physical;
  std::vector<Monitor> list;
  EnumDisplayMonitors(nullptr, nullptr, add_monitor, reinterpret_cast<LPARAM>(&list));
  return list;
}

std::vector<AttachedMonitor> attached_monitors() {
  std::vector<AttachedMonitor> list;
  DISPLAY_DEVICEW adapter{};
  adapter.cb = sizeof adapter;
  // The outer loop walks the adapters and the inner loop walks the monitors attached to each one.
  // The adapter struct is reused for every index.
  for (DWORD a = 0; EnumDisplayDevicesW(nullptr, a, &adapter, 0); ++a) {
    DISPLAY_DEVICEW monitor{};
    monitor.cb = sizeof monitor;
    for (DWORD m = 0; EnumDisplayDevicesW(adapter.DeviceName, m, &monitor, EDD_GET_DEVICE_INTERFACE_NAME); ++m)
      list.push_back({win32::utf8(monitor.DeviceName), win32::utf8(monitor.DeviceID)});
  }
  return list;
}

std::optional<int> orientation(const std::string& device_name) {
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  // nullopt means the current settings could not be read for that device name.
  if (!EnumDisplaySettingsExW(win32::wide(device_name).c_str(), ENUM_CURRENT_SETTINGS, &mode, 0)) return std::nullopt;
  // When the settings carry no orientation field, the display is taken as unrotated.
  if (!(mode.dmFields & DM_DISPLAYORIENTATION)) return 0;
  // DMDO_90 (1) gives 90 degrees and DMDO_270 (3) gives 270.
  return static_cast<int>(mode.dmDisplayOrientation) * 90;  // DMDO_DEFAULT, DMDO_90, ...
}

ScreenSize primary_screen_size() {
  // The metrics are read inside the physical-pixel scope, so scaled values are not returned.
  const win32::PhysicalPixels physical;
  return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

ScreenSize virtual_screen_size() {
  const win32::PhysicalPixels physical;
  return {GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

std::uint32_t double_click_time() { return GetDoubleClickTime(); }

bool set_double_click_time(std::uint32_t ms) { return set_mouse_parameter(SPI_SETDOUBLECLICKTIME, ms); }

std::uint32_t double_click_width() { return static_cast<std::uint32_t>(GetSystemMetrics(SM_CXDOUBLECLK)); }

std::uint32_t double_click_height() { return static_cast<std::uint32_t>(GetSystemMetrics(SM_CYDOUBLECLK)); }

bool set_double_click_size(std::uint32_t width, std::uint32_t height) {
  // The height is set only if the width succeeded. A failed height leaves the new width in place.
  return set_mouse_parameter(SPI_SETDOUBLECLKWIDTH, width) && set_mouse_parameter(SPI_SETDOUBLECLKHEIGHT, height);
}

// The vendors' display libraries are not driven by this backend: it reports
// them absent, and rotation comes from the display settings, the next source.
bool vendor_a_present() { return false; }
// These stubs always report nothing.
std::optional<VendorDisplay> vendor_a_display(int) { return std::nullopt; }
bool vendor_b_present() { return false; }
std::optional<std::vector<VendorAdapter>> vendor_b_adapters() { return std::nullopt; }
std::optional<std::vector<VendorMode>> vendor_b_modes() { return std::nullopt; }

}  // namespace platform::display
