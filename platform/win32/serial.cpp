// Serial ports: the system's COM ports. A port is opened for one exchange,
// exclusively as Windows opens COM ports, with its line settings set and its
// stale input dropped, and closed when the Port goes.
#include <windows.h>

#include "platform/serial.h"
#include "wide_text.h"

namespace platform::serial {

// Sole owner of the open port's handle, closed when the Handle is destroyed; copying is deleted so
// the handle is never closed twice.
struct Port::Handle {
  explicit Handle(HANDLE h) : file(h) {}
  ~Handle() { CloseHandle(file); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE file;
};

Port::Port() = default;
Port::Port(std::string name, std::unique_ptr<Handle> handle) : name_(std::move(name)), handle_(std::move(handle)) {}
Port::Port(Port&&) noexcept = default;
Port& Port::operator=(Port&&) noexcept = default;
// These are defaulted here, where Handle is complete, because a unique_ptr to it cannot be
// destroyed or moved-assigned where the type is only declared.
Port::~Port() = default;

namespace {

BYTE parity_of(Parity parity) {
  switch (parity) {
    case Parity::Odd: return ODDPARITY;
    case Parity::Even: return EVENPARITY;
    // Any Parity value other than Odd and Even opens the line without parity.
    default: return NOPARITY;
  }
}

// Starts from the port's current DCB, so fields not set here keep the driver's values; flow
// control is turned off both ways, DTR and RTS stay raised, and a line error does not halt later
// reads and writes.
bool set_line(HANDLE file, const LineSettings& line) {
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!GetCommState(file, &dcb)) return false;
  dcb.BaudRate = line.baud;
  dcb.ByteSize = line.data_bits;
  dcb.Parity = parity_of(line.parity);
  // Any stop_bits value other than 2 gives one stop bit.
  dcb.StopBits = line.stop_bits == 2 ? TWOSTOPBITS : ONESTOPBIT;
  dcb.fBinary = TRUE;
  dcb.fParity = line.parity != Parity::None;
  dcb.fOutxCtsFlow = dcb.fOutxDsrFlow = FALSE;
  dcb.fDsrSensitivity = FALSE;
  dcb.fOutX = dcb.fInX = FALSE;
  dcb.fDtrControl = DTR_CONTROL_ENABLE;
  dcb.fRtsControl = RTS_CONTROL_ENABLE;
  dcb.fAbortOnError = FALSE;
  return SetCommState(file, &dcb) != 0;
}

}  // namespace

std::vector<std::string> ports() {
  std::vector<std::string> names;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return names;
  for (DWORD index = 0;; ++index) {
    wchar_t value_name[256], port[64] = {};
    // One character is held back, and port starts zeroed, so a name that fills the buffer still
    // ends in a zero; enumeration stops at the first call that does not succeed, including the end
    // of the list.
    DWORD name_length = 256, port_size = sizeof port - sizeof(wchar_t), type = 0;
    if (RegEnumValueW(key, index, value_name, &name_length, nullptr, &type, reinterpret_cast<BYTE*>(port),
                      &port_size) != ERROR_SUCCESS)
      break;
    if (type == REG_SZ) names.push_back(win32::utf8(port));
  }
  RegCloseKey(key);
  return names;
}

Port open(const std::string& name, const LineSettings& line) {
  // The device-namespace prefix also opens ports above COM9; share mode 0 makes the open
  // exclusive.
  const HANDLE file = CreateFileW(win32::wide("\\\\.\\" + name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Port();
  auto handle = std::make_unique<Port::Handle>(file);
  // The handle already belongs to Handle, so this early return closes the port.
  if (!set_line(file, line)) return Port();
  // A read returns what has arrived within 100 ms of the call, never blocks for longer.
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = MAXDWORD;
  timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
  timeouts.ReadTotalTimeoutConstant = 100;
  // The write multiplier stays 0, so a write of any length gets the same 1000 ms.
  timeouts.WriteTotalTimeoutConstant = 1000;
  SetCommTimeouts(file, &timeouts);
  // Bytes left over from an earlier exchange in either direction are dropped before the Port is
  // returned.
  PurgeComm(file, PURGE_RXCLEAR | PURGE_TXCLEAR);
  return Port(name, std::move(handle));
}

bool write(const Port& port, std::span<const std::uint8_t> bytes) {
  DWORD written = 0;
  // True only when every byte was written; a Port without a handle returns false.
  return port.handle() && WriteFile(port.handle()->file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

std::vector<std::uint8_t> read(const Port& port, std::size_t max_bytes) {
  std::vector<std::uint8_t> bytes(max_bytes);
  DWORD got = 0;
  if (!port.handle() || !ReadFile(port.handle()->file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr))
    got = 0;
  // The result shrinks to the bytes received: empty on time-out, on failure, for a Port without a
  // handle, or when max_bytes is 0.
  bytes.resize(got);
  return bytes;
}

}  // namespace platform::serial
