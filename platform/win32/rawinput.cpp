// Raw input through a hidden message-only window that the first registration
// creates on its thread; next_record reads that thread's queue, so the thread
// that registers is the thread that asks for records.
#include <windows.h>

#include <mutex>
#include <utility>
#include <vector>

#include "platform/rawinput.h"

namespace platform::rawinput {
namespace {

struct Registration {
  HWND window = nullptr;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> usages;
};

Registration& registration() {
  static Registration r;
  return r;
}

HWND message_window() {
  static const wchar_t* class_name = [] {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"VelmoraRawInput";
    RegisterClassExW(&window_class);
    return window_class.lpszClassName;
  }();
  auto& r = registration();
  if (!r.window)
    r.window = CreateWindowExW(0, class_name, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                               nullptr);
  return r.window;
}

Type type_of(DWORD type) {
  switch (type) {
    case RIM_TYPEMOUSE: return Type::Mouse;
    case RIM_TYPEKEYBOARD: return Type::Keyboard;
    default: return Type::Hid;
  }
}

bool set_registration(std::uint16_t usage_page, std::uint16_t usage, DWORD flags, HWND target) {
  RAWINPUTDEVICE device{usage_page, usage, flags, target};
  return RegisterRawInputDevices(&device, 1, sizeof device) != 0;
}

void drop_waiting_input(HWND window) {
  MSG message;
  while (PeekMessageW(&message, window, WM_INPUT, WM_INPUT, PM_REMOVE)) DefWindowProcW(window, message.message, message.wParam, message.lParam);
}

}  // namespace

std::optional<std::vector<DeviceEntry>> devices() {
  UINT count = 0;
  if (GetRawInputDeviceList(nullptr, &count, sizeof(RAWINPUTDEVICELIST)) != 0) return std::nullopt;
  std::vector<RAWINPUTDEVICELIST> list(count);
  const UINT filled = GetRawInputDeviceList(list.data(), &count, sizeof(RAWINPUTDEVICELIST));
  if (filled == static_cast<UINT>(-1)) return std::nullopt;
  std::vector<DeviceEntry> out;
  for (UINT i = 0; i < filled; ++i)
    out.push_back({static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(list[i].hDevice)), type_of(list[i].dwType)});
  return out;
}

std::optional<std::string> device_name(std::uint64_t handle) {
  const auto device = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(handle));
  UINT size = 0;
  if (GetRawInputDeviceInfoA(device, RIDI_DEVICENAME, nullptr, &size) != 0 || size == 0) return std::nullopt;
  std::string name(size, '\0');
  if (GetRawInputDeviceInfoA(device, RIDI_DEVICENAME, name.data(), &size) == static_cast<UINT>(-1)) return std::nullopt;
  name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
  return name;
}

bool register_for(std::uint16_t usage_page, std::uint16_t usage) {
  const HWND window = message_window();
  if (!window || !set_registration(usage_page, usage, RIDEV_INPUTSINK, window)) return false;
  auto& r = registration();
  if (r.usages.empty()) drop_waiting_input(window);  // only touches after the first registration count
  r.usages.emplace_back(usage_page, usage);
  return true;
}

void unregister_all() {
  auto& r = registration();
  for (const auto& [page, usage] : r.usages) set_registration(page, usage, RIDEV_REMOVE, nullptr);
  r.usages.clear();
  if (r.window) drop_waiting_input(r.window);
}

std::optional<Record> next_record() {
  auto& r = registration();
  if (r.usages.empty() || !r.window) return std::nullopt;
  MSG message;
  while (PeekMessageW(&message, r.window, WM_INPUT, WM_INPUT, PM_REMOVE)) {
    RAWINPUTHEADER header{};
    UINT size = sizeof header;
    const UINT read = GetRawInputData(reinterpret_cast<HRAWINPUT>(message.lParam), RID_HEADER, &header, &size,
                                      sizeof(RAWINPUTHEADER));
    DefWindowProcW(r.window, message.message, message.wParam, message.lParam);  // releases the input's buffer
    if (read == static_cast<UINT>(-1)) continue;
    return Record{static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(header.hDevice)), type_of(header.dwType)};
  }
  return std::nullopt;
}

}  // namespace platform::rawinput
