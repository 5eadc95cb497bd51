// Per-handle operations on the controller's working words.
#include <algorithm>

#include "link.h"
#include "panels.h"

using namespace reslib;

namespace {

// USB panels use one of two tick lengths, chosen by their auto-HID word.
constexpr unsigned kUsbTickAutoHid = 5000;  // microseconds
constexpr unsigned kUsbTick = 16000;

// A working word, or -1 (all bits set) when the panel does not answer.
int get_word(RESHANDLE handle, int address) {
  // A handle that names no panel and a read that fails both give -1.
  const auto panel = panel_of(handle);
  if (!panel) return -1;
  const auto value = read_word(*panel, false, address);
  return value ? *value : -1;
}

// Returns 1 only when the handle names a panel and the write succeeded.
int set_word(RESHANDLE handle, int address, unsigned short value) {
  const auto panel = panel_of(handle);
  return panel && write_word(*panel, false, address, value) ? 1 : 0;
}

}  // namespace

extern "C" {

// The signed getters truncate to short, so the -1 for no answer stays -1.
short GetReportMode(RESHANDLE h) { return static_cast<short>(get_word(h, kWordReportMode)); }
int SetReportMode(RESHANDLE h, unsigned short v) { return set_word(h, kWordReportMode, v); }
short GetReportID(RESHANDLE h) { return static_cast<short>(get_word(h, kWordReportId)); }
int SetReportID(RESHANDLE h, unsigned short v) { return set_word(h, kWordReportId, v); }
short GetRotation(RESHANDLE h) { return static_cast<short>(get_word(h, kWordRotation)); }
int SetRotation(RESHANDLE h, unsigned short v) { return set_word(h, kWordRotation, v); }
short GetRightClickCount(RESHANDLE h) { return static_cast<short>(get_word(h, kWordRightClickCount)); }
int SetRightClickCount(RESHANDLE h, unsigned short v) { return set_word(h, kWordRightClickCount, v); }
int GetAutoRight(RESHANDLE h) { return get_word(h, kWordAutoRight); }
int SetAutoRight(RESHANDLE h, unsigned short v) { return set_word(h, kWordAutoRight, v); }
// The unsigned getters turn the -1 for no answer into 0xFFFF (65535).
unsigned short GetUpEdge(RESHANDLE h) { return static_cast<unsigned short>(get_word(h, kWordUpEdge)); }
int SetUpEdge(RESHANDLE h, unsigned short v) { return set_word(h, kWordUpEdge, v); }
unsigned short GetLeftEdge(RESHANDLE h) { return static_cast<unsigned short>(get_word(h, kWordLeftEdge)); }
int SetLeftEdge(RESHANDLE h, unsigned short v) { return set_word(h, kWordLeftEdge, v); }
unsigned short GetRightEdge(RESHANDLE h) { return static_cast<unsigned short>(get_word(h, kWordRightEdge)); }
int SetRightEdge(RESHANDLE h, unsigned short v) { return set_word(h, kWordRightEdge, v); }
unsigned short GetDownEdge(RESHANDLE h) { return static_cast<unsigned short>(get_word(h, kWordDownEdge)); }
int SetDownEdge(RESHANDLE h, unsigned short v) { return set_word(h, kWordDownEdge, v); }
short GetScreenNumber(RESHANDLE h) { return static_cast<short>(get_word(h, kWordDisplay)); }
int SetScreenNumber(RESHANDLE h, unsigned short v) { return set_word(h, kWordDisplay, v); }

int PermanentParameter(RESHANDLE h) {
  const auto panel = panel_of(h);
  // The "PP" command stores the working copy in EEPROM; it returns 1 when the command succeeds.
  return panel && command(*panel, "PP") ? 1 : 0;
}

// Only a value greater than 0 counts as on, so a failed read (-1) reads as off.
int ChkAutoSetHidMode(RESHANDLE h) { return get_word(h, kWordAutoSetHid) > 0 ? 1 : 0; }

// Microseconds per right-click tick: a USB panel gives 5000 with auto-HID on and 16000 otherwise;
// an RS-232 panel gives its report period times 1000, so a period of 20 ms gives 20000. The result
// is 0 when there is no panel or the period is unread or 0.
unsigned int GetRightCountUnit(RESHANDLE h) {
  const auto panel = panel_of(h);
  if (!panel) return 0;
  if (panel->bus == Bus::Usb) return ChkAutoSetHidMode(h) ? kUsbTickAutoHid : kUsbTick;
  const int period_ms = get_word(h, kWordRs232Period);
  return period_ms > 0 ? static_cast<unsigned>(period_ms) * 1000 : 0;
}

int GetAutoSensorType(RESHANDLE h) { return get_word(h, kWordSensorType); }

int SendData(RESHANDLE h, const unsigned char* data, int length) {
  const auto panel = panel_of(h);
  // A null pointer or a length that is not positive is rejected before the span is built.
  if (!panel || !data || length <= 0) return 0;
  return send_frame(*panel, {data, static_cast<std::size_t>(length)}) ? 1 : 0;
}

int ReceiveData(RESHANDLE h, unsigned char* buffer, int length) {
  const auto panel = panel_of(h);
  if (!panel || !buffer || length <= 0) return 0;
  // length is passed on as the size to read, and the result is the count of bytes copied into
  // buffer.
  const auto bytes = receive_frame(*panel, static_cast<std::size_t>(length));
  std::copy(bytes.begin(), bytes.end(), buffer);
  return static_cast<int>(bytes.size());
}

}  // extern "C"
