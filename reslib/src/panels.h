// The library's panel list: USB HID panels (found among the HID interfaces by
// vendor id) followed by RS-232 panels (found by probing the serial ports).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "reslib/reslib.h"

namespace reslib {

inline constexpr std::uint16_t kUsbVendor = 0x6615;
inline constexpr std::uint16_t kVendorUsagePage = 0xFF00;
inline constexpr int kMaxPanels = 9;
inline constexpr RESHANDLE kUsbHandleBase = 200;
inline constexpr RESHANDLE kSerialHandleBase = 300;

enum class Bus { Usb, Serial };

struct Panel {
  Bus bus = Bus::Usb;
  std::string path;         // USB: the vendor collection's interface path; serial: the port name
  std::string device_key;   // what all interface paths of the same USB device share
  std::string instance_id;  // USB: the vendor collection's device instance
  std::string registry_key; // sub-key under Panels
};

// Lists the USB panels only, forgetting the serial ones.
void enumerate_usb_only();
// Lists the USB panels again and keeps the serial panels whose port still exists.
void enumerate_usb();
// Probes every serial port (or one, "COMn" for port n) and lists the ones that answer.
void scan_serial(int port);
const std::vector<Panel>& panels();
int usb_panel_count();

std::optional<Panel> panel_at(int index);
RESHANDLE handle_for(int index);
std::optional<Panel> panel_of(RESHANDLE handle);

// The part of an interface path that names its USB device: vendor and product
// without the collection, and the instance without the collection's suffix.
std::string device_key_of(const std::string& interface_path);

}  // namespace reslib
