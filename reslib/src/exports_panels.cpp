// Panel list, scans, handles and the service bracket.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "link.h"
#include "panels.h"
#include "platform/control_device.h"
#include "platform/devices.h"
#include "platform/toplevel.h"
#include "service.h"
#include "settings.h"

namespace reslib {

int notify_service(std::uint32_t message) {
  // Returns 0 when no top-level window has that title, so callers can report a missing service.
  const auto window = platform::toplevel::find_by_title("velmoraservice");
  return window.valid() && platform::toplevel::send(window, message) ? 1 : 0;
}

namespace {
// Nesting depth shared by SkipServicePnp and EnterServicePnp; only the steps from 0 to 1 and from
// 1 to 0 message the service.
int bracket_depth = 0;
constexpr std::uint32_t kFilterCountRequest = 0x2200B8;
}  // namespace

}  // namespace reslib

using namespace reslib;

extern "C" {

int InitialReslib(int usb_only, int port) {
  // Otherwise the serial scan, which covers all ports for a negative port, also lists the USB
  // panels again.
  if (usb_only)
    enumerate_usb_only();
  else
    scan_serial(port);
  return 1;
}

int GetTouchPanels(void) { return static_cast<int>(panels().size()); }
int GetHIDTouchPanels(void) { return usb_panel_count(); }

int FilterDriverInstallNumber(void) {
  const auto device = platform::control_device::open("\\\\.\\ResFiltCtl");
  if (!device) return 0;
  // 0 when the control device is absent, the request fails or the reply is not exactly one
  // element.
  const auto reply = platform::control_device::request(device, kFilterCountRequest, {}, 1);
  return reply.ok && reply.output.size() == 1 ? reply.output[0] : 0;
}

int ReenumDevice(void) {
  enumerate_usb();
  return GetTouchPanels();
}

int RescanResDevice(void) {
  // The root is re-enumerated first so that newly attached devices exist before the USB list is
  // rebuilt.
  platform::devices::reenumerate_root();
  return ReenumDevice();
}

int EnableResDevice(void) {
  int enabled = 0;
  const auto devices = platform::devices::list_devices("", false);
  if (!devices) return 0;
  char vendor[16];
  std::snprintf(vendor, sizeof vendor, "VID_%04X", kUsbVendor);
  for (const auto& d : *devices) {
    // Only nodes of the vendor id (here "VID_6615") that are disabled get enabled, and the count
    // of successful enables is returned.
    if (d.instance_id.find(vendor) == std::string::npos) continue;
    if (platform::devices::node_status(d.instance_id).problem != platform::devices::kProblemDisabled) continue;
    if (platform::devices::change_state(d.instance_id, platform::devices::StateChange::Enable,
                                        platform::devices::Scope::Global))
      ++enabled;
  }
  return enabled;
}

int GetRs232Flag(void) { return setting("Rs232", 1) ? 1 : 0; }

int ScanSerialDevice(void) {
  scan_serial(-1);
  return GetTouchPanels();
}

int ScanAllDevice(void) {
  if (GetRs232Flag())
    scan_serial(-1);
  else
    enumerate_usb();
  return notify_service(kServiceRescan);
}

RESHANDLE OpenController(int index) { return handle_for(index); }
// Holds nothing to release; it only reports whether the handle still decodes to a listed panel of
// its bus.
int CloseController(RESHANDLE handle) { return panel_of(handle) ? 1 : 0; }

int ChkSerDevExist(RESHANDLE handle) {
  const auto panel = panel_of(handle);
  // Sends the OI request and needs any answer; this works for USB handles as well.
  return panel && ask_text(*panel, "OI") ? 1 : 0;
}

int GetControllerName(int index, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  const auto panel = panel_at(index);
  if (!panel) return 0;
  const auto name = ask_text(*panel, "NM");
  if (!name) return 0;
  // Keeps size - 1 bytes and a terminator, so size 6 yields "Velmo"; any failure leaves an empty
  // string.
  const std::size_t n = std::min(name->size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, name->data(), n);
  buffer[n] = 0;
  return 1;
}

int GetDevNum(const char* device_path) {
  if (!device_path) return -1;
  // Reducing the path to its device key lets any collection of a USB panel match, not only the
  // vendor collection that was listed.
  const std::string key = device_key_of(device_path);
  const auto& all = panels();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].bus == Bus::Usb && all[i].device_key == key) return static_cast<int>(i);
  return -1;
}

int SkipServicePnp(void) {
  if (bracket_depth++ == 0) notify_service(kServicePausePnp);
  return bracket_depth;
}

int EnterServicePnp(void) {
  // An unmatched end changes nothing and returns 0.
  if (bracket_depth == 0) return 0;
  if (--bracket_depth == 0) notify_service(kServiceResumePnp);
  return 1;
}

}  // extern "C"
