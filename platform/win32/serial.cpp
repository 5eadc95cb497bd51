// Serial ports: the system's COM ports, each opened once per process and kept
// open, so that an answer that arrives between a write and the next read is
// not lost. The line settings stay as the system has them for the port.
#include <windows.h>

#include <map>
#include <mutex>

#include "platform/serial.h"
#include "wide_text.h"

namespace platform::serial {
namespace {

std::mutex ports_lock;
std::map<std::string, HANDLE> open_ports;

HANDLE handle_of(const Port& port) {
  std::lock_guard lock(ports_lock);
  const auto found = open_ports.find(port.name());
  return found == open_ports.end() ? INVALID_HANDLE_VALUE : found->second;
}

}  // namespace

std::vector<std::string> ports() {
  std::vector<std::string> names;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return names;
  for (DWORD index = 0;; ++index) {
    wchar_t value_name[256], port[64] = {};
    DWORD name_length = 256, port_size = sizeof port - sizeof(wchar_t), type = 0;
    if (RegEnumValueW(key, index, value_name, &name_length, nullptr, &type, reinterpret_cast<BYTE*>(port),
                      &port_size) != ERROR_SUCCESS)
      break;
    if (type == REG_SZ) names.push_back(win32::utf8(port));
  }
  RegCloseKey(key);
  return names;
}

Port open(const std::string& name) {
  std::lock_guard lock(ports_lock);
  if (open_ports.contains(name)) return Port(name);
  const HANDLE handle = CreateFileW(win32::wide("\\\\.\\" + name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return Port();
  // A read returns what has arrived within 100 ms of the call, never blocks for longer.
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = MAXDWORD;
  timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
  timeouts.ReadTotalTimeoutConstant = 100;
  timeouts.WriteTotalTimeoutConstant = 1000;
  SetCommTimeouts(handle, &timeouts);
  open_ports.emplace(name, handle);
  return Port(name);
}

bool write(const Port& port, std::span<const std::uint8_t> bytes) {
  const HANDLE handle = handle_of(port);
  DWORD written = 0;
  return handle != INVALID_HANDLE_VALUE &&
         WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

std::vector<std::uint8_t> read(const Port& port, std::size_t max_bytes) {
  const HANDLE handle = handle_of(port);
  std::vector<std::uint8_t> bytes(max_bytes);
  DWORD got = 0;
  if (handle == INVALID_HANDLE_VALUE ||
      !ReadFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr))
    got = 0;
  bytes.resize(got);
  return bytes;
}

}  // namespace platform::serial
