// Raw input through a hidden message-only window that the first registration
// creates on its thread. The window's own procedure keeps every record it is
// given, so that input reaches next_record whichever message loop of that
// thread takes WM_INPUT from the queue (a dialog loop that peeks every
// message dispatches it there); next_record also takes what is still queued.
#include <windows.h>

#include <deque>
#include <utility>
#include <vector>

#include "platform/rawinput.h"

namespace platform::rawinput {
namespace {

// Records nobody has asked for yet; the oldest go first when no one reads.
constexpr std::size_t kMaxWaitingRecords = 4096;

struct Registration {
  HWND window = nullptr;
  std::vector<std::pair<std::uint16_t, std::uint16_t>> usages;
  std::deque<Record> waiting;
};

Registration& registration() {
  static Registration r;
  return r;
}

Type type_of(DWORD type) {
  switch (type) {
    case RIM_TYPEMOUSE: return Type::Mouse;
    case RIM_TYPEKEYBOARD: return Type::Keyboard;
    default: return Type::Hid;
  }
}

void keep(HRAWINPUT input) {
  RAWINPUTHEADER header{};
  UINT size = sizeof header;
  if (GetRawInputData(input, RID_HEADER, &header, &size, sizeof(RAWINPUTHEADER)) == static_cast<UINT>(-1)) return;
  auto& r = registration();
  if (r.usages.empty()) return;  // input of an ended registration
  if (r.waiting.size() == kMaxWaitingRecords) r.waiting.pop_front();
  r.waiting.push_back({static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(header.hDevice)), type_of(header.dwType)});
}

LRESULT CALLBACK reader_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INPUT) keep(reinterpret_cast<HRAWINPUT>(lparam));
  return DefWindowProcW(window, message, wparam, lparam);  // also releases the input's buffer
}

HWND message_window() {
  static const wchar_t* class_name = [] {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = reader_procedure;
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

bool set_registration(std::uint16_t usage_page, std::uint16_t usage, DWORD flags, HWND target) {
  RAWINPUTDEVICE device{usage_page, usage, flags, target};
  return RegisterRawInputDevices(&device, 1, sizeof device) != 0;
}

// Hands what is queued for the window to its procedure.
void take_queued_input(HWND window) {
  MSG message;
  while (PeekMessageW(&message, window, WM_INPUT, WM_INPUT, PM_REMOVE)) DispatchMessageW(&message);
}

void drop_waiting_input(HWND window) {
  take_queued_input(window);
  registration().waiting.clear();
}

}  // namespace

bool available() { return true; }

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
  if (r.window) drop_waiting_input(r.window);
  r.usages.clear();
  r.waiting.clear();
}

std::optional<Record> next_record() {
  auto& r = registration();
  if (r.usages.empty() || !r.window) return std::nullopt;
  take_queued_input(r.window);
  if (r.waiting.empty()) return std::nullopt;
  const Record record = r.waiting.front();
  r.waiting.pop_front();
  return record;
}

}  // namespace platform::rawinput
