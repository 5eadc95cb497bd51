// The process-wide controller table that one enumeration fills, and the
// bounded text fields of its records.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace caplib {

inline constexpr int kMaxControllers = 9;
inline constexpr int kMaxMice = 9;
inline constexpr int kMaxUsbDevices = 9;
inline constexpr std::uint16_t kVendorId = 0x2575;

// A zero-terminated 8-bit text field of fixed capacity; longer text is cut so
// that the terminator always fits.
template <std::size_t N>
struct Text {
  std::array<char, N> bytes{};
  void assign(std::string_view text) {
    const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
    text.copy(bytes.data(), n);
    bytes[n] = '\0';
    for (std::size_t i = n + 1; i < N; ++i) bytes[i] = '\0';
  }
  void clear() { bytes.fill('\0'); }
  std::string_view view() const { return std::string_view(bytes.data()); }
  bool empty() const { return bytes[0] == '\0'; }
  char* data() { return bytes.data(); }
};

// The in-memory parameter set; filled by the parameter code.
struct ParameterValues {
  std::uint8_t digitizer = 0, beep = 0, play_method = 0;
  std::uint32_t frequency = 0;
  std::uint8_t duration = 0, screen_number = 0, click_mode = 0, disable_right = 0, right_time = 0,
               right_range = 0, right_down_popup = 0, enable = 0, hid_enable = 0, mouse_sync = 0;
};

struct ControllerRecord {
  Text<30> name;
  Text<520> mouse_hardware_id;
  Text<260> unique_id;
  std::array<std::uint8_t, 4> mouse_pdo_number{};  // most significant byte first
  std::int32_t open_marker = 0;
  std::int32_t changed_marker = 0;
  std::uint8_t pos_mode = 0;
  ParameterValues parameters;
  std::int32_t has_mouse = 0;
  std::array<std::uint8_t, 8> serial_number{};
  std::int32_t parameters_loaded = 0;
  std::uint8_t rescan_marker = 0;
  Text<15> firmware_text;
  std::uint16_t xml_id1 = 0, xml_id2 = 0;
  std::uint16_t vendor_id = 0, product_id = 0;
  Text<260> digitizer_path;
  Text<260> usb_id;
  std::int32_t vendor_collection = 0;
  Text<260> restart_match_text;
  Text<260> device_path;
  std::int32_t protocol_class = 0;
};

struct ControllerTable {
  std::array<ControllerRecord, kMaxControllers> records{};
  int count = 0;
  int mouse_count = 0;
  unsigned usb_count = 0;
  std::array<Text<260>, kMaxUsbDevices> usb_ids{};
  int physical_count = 0;  // set by the device checks
};

// The one table of this process.
ControllerTable& table();

// The record of a valid controller index (0 .. count-1, low 8 bits of the
// argument), or null.
ControllerRecord* controller(int index);

}  // namespace caplib
