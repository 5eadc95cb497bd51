// The drivers' control devices: CreateFile of \\.\<name> and DeviceIoControl.
// A handle names the device; each request opens it for its own duration.
#include <windows.h>

#include "platform/control_device.h"
#include "wide_text.h"

namespace platform::control_device {
namespace {

// Opens only an existing device, for reading and writing and shared both ways. No overlapped flag
// is passed, so DeviceIoControl on this handle blocks until the driver answers.
HANDLE open_file(const std::string& name) {
  return CreateFileW(win32::wide(name).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

}  // namespace

bool available() { return true; }

// The device is opened only to prove it exists and is closed at once. The Handle keeps just the
// name.
Handle open(const std::string& name) {
  const HANDLE file = open_file(name);
  if (file == INVALID_HANDLE_VALUE) return Handle();
  CloseHandle(file);
  return Handle(name);
}

// Each request opens the device afresh and closes it before returning. An empty handle or a failed
// open gives a default Reply.
Reply request(const Handle& handle, std::uint32_t code, std::span<const std::uint8_t> input, std::size_t output_size) {
  if (!handle) return {};
  const HANDLE file = open_file(handle.name());
  if (file == INVALID_HANDLE_VALUE) return {};
  Reply reply;
  reply.output.resize(output_size);
  DWORD returned = 0;
  // DeviceIoControl takes a non-const input pointer, hence the cast. A zero output size passes a
  // null output buffer.
  reply.ok = DeviceIoControl(file, code, const_cast<std::uint8_t*>(input.data()), static_cast<DWORD>(input.size()),
                             output_size ? reply.output.data() : nullptr, static_cast<DWORD>(output_size), &returned,
                             nullptr) != 0;
  CloseHandle(file);
  // The output is cut to the bytes the driver returned, and emptied when the call failed.
  reply.output.resize(reply.ok ? returned : 0);
  return reply;
}

}  // namespace platform::control_device
