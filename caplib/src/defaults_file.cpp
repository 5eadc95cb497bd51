/*
 * Reads the defaults file beside the running program into parameter values, double-click settings
 * and the touch-down sound path. Each value is read as text, cut to 19 characters, parsed as a
 * decimal integer and checked against its range. A value out of range takes a fixed fallback, not
 * the value it was read over. A product's section is read over the values from "Default", which
 * were themselves read over the built-in ones, so a key missing from both sections keeps its
 * built-in value.
 */
#include "defaults_file.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <platform/os.h>
#include <platform/process.h>
#include <platform/profile.h>

#include "caplib/caplib.h"
#include "os_code.h"

namespace caplib {
namespace {

constexpr std::size_t kValueBuffer = 20;  // characters read per value, terminator included

// A value as the library reads it: at most 19 characters, converted as a
// decimal integer (0 when it does not start with one).
int read_number(const platform::profile::Contents& file, const wchar_t* section, const wchar_t* key, int fallback) {
  // The fallback is passed as text, so a missing key parses back to the same number.
  std::wstring text = file.read_string(section, key, std::to_wstring(fallback));
  // Cutting "12345678901234567890" leaves 1234567890123456789, which still fits in a long long and
  // is then clamped to INT32_MAX.
  if (text.size() > kValueBuffer - 1) text.resize(kValueBuffer - 1);
  const std::string narrow = platform::os::to_ansi(text);
  const long long value = std::strtoll(narrow.c_str(), nullptr, 10);
  // Clamps to the int range before narrowing, so an oversized number reaches the range check as
  // INT32_MAX rather than wrapping.
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int>(value);
}

// An out-of-range value falls to otherwise, not to the nearest bound: BeepOn 7 gives 1, not 3.
int within(int value, int low, int high, int otherwise) { return value >= low && value <= high ? value : otherwise; }
// Any non-zero number, negatives included, counts as 1.
int flag(int value) { return value != 0 ? 1 : 0; }

// The checked values of one section, "ScreenNumber" still 1-based.
struct FileValues {
  int digitizer = 1, beep = 1, play_method = 1, frequency = 2000, duration = 10, screen = 1, disable_right = 0,
      click_mode = 0, right_time = 4, right_range = 10, popup = 0;
};

FileValues read_section(const platform::profile::Contents& file, const wchar_t* section, const FileValues& d) {
  auto n = [&](const wchar_t* key, int fallback) { return read_number(file, section, key, fallback); };
  FileValues v;
  v.digitizer = flag(n(L"Digitizer", d.digitizer));
  v.beep = within(n(L"BeepOn", d.beep), 0, 3, 1);
  v.play_method = within(n(L"PlayMethod", d.play_method), 1, 2, 1);
  v.frequency = within(n(L"Frequency", d.frequency), 500, 3000, 2000);
  v.duration = within(n(L"Duration", d.duration), 5, 50, 10);
  v.screen = within(n(L"ScreenNumber", d.screen), 1, 9, 1);
  v.disable_right = flag(n(L"DisableRight", d.disable_right));
  v.click_mode = within(n(L"ClickMode", d.click_mode), 0, 3, 0);
  v.right_time = within(n(L"RightTime", d.right_time), 0, 15, 4);
  v.right_range = within(n(L"RightRange", d.right_range), 0, 15, 10);
  v.popup = flag(n(L"RightDownPopUp", d.popup));
  return v;
}

// The built-in defaults as the file states them ("PlayMethod" 0 is checked to 1).
FileValues built_in() {
  FileValues v;
  // Built-in PlayMethod 0 is outside 1-2, so within() turns it into 1 when no file value replaces
  // it.
  v.play_method = 0;
  return v;
}

std::uint8_t u8(int value) { return static_cast<std::uint8_t>(value); }

}  // namespace

std::filesystem::path defaults_file() {
  return std::filesystem::path(platform::process::own_directory()) / kDefaultsFileName;
}

ParameterValues read_file_defaults(const std::filesystem::path& file, std::uint16_t xml_id1, std::uint16_t xml_id2,
                                   int os_code) {
  return read_file_defaults(platform::profile::Contents::read(file), xml_id1, xml_id2, os_code);
}

ParameterValues read_file_defaults(const platform::profile::Contents& file, std::uint16_t xml_id1,
                                   std::uint16_t xml_id2, int os_code) {
  wchar_t product[10];
  std::swprintf(product, 10, L"%04X_%04X", xml_id1, xml_id2);
  // The inner call reads "Default" over the built-in values, and its result supplies the fallbacks
  // for the product section; for example, ids 0x2575 and 0x0101 name the section "2575_0101".
  const FileValues f = read_section(file, product, read_section(file, L"Default", built_in()));
  ParameterValues v;
  // Digitizer is forced to 0 on OS codes below 2006, whatever the file says.
  v.digitizer = os_code < 2006 ? 0 : u8(f.digitizer);
  v.beep = u8(f.beep);
  v.play_method = u8(f.play_method);
  v.frequency = static_cast<std::uint32_t>(f.frequency);
  v.duration = u8(f.duration);
  // ScreenNumber is stored 0-based, so a file value of 3 is stored as 2.
  v.screen_number = u8(f.screen - 1);
  v.disable_right = u8(f.disable_right);
  v.click_mode = u8(f.click_mode);
  v.right_time = u8(f.right_time);
  v.right_range = u8(f.right_range);
  v.right_down_popup = u8(f.popup);
  v.enable = v.hid_enable = v.mouse_sync = 1;
  return v;
}

void GetINIDefault(int index) {
  ControllerRecord* record = controller(index);
  if (record == nullptr) return;
  record->parameters = read_file_defaults(defaults_file(), record->xml_id1, record->xml_id2, os_code());
}

DoubleClick read_double_click(const std::filesystem::path& file) {
  return read_double_click(platform::profile::Contents::read(file));
}

DoubleClick read_double_click(const platform::profile::Contents& file) {
  // An out-of-range speed or area falls back to its maximum, 1000 ms or 60 pixels.
  return {within(read_number(file, L"DoubleClick", L"DoubleClickSpeed", 1000), 100, 1000, 1000),
          within(read_number(file, L"DoubleClick", L"DoubleClickArea", 60), 10, 60, 60)};
}

std::string pen_down_file_name(const std::filesystem::path& file, const std::string& program_directory) {
  return pen_down_file_name(platform::profile::Contents::read(file), program_directory);
}

std::string pen_down_file_name(const platform::profile::Contents& file, const std::string& program_directory) {
  std::string path =
      program_directory + platform::os::to_ansi(file.read_string(L"TouchInfo", L"SoundFile", L"DownSound.wav"));
  // Cutting to 259 characters leaves room for the terminator within kPathChars.
  if (path.size() > kPathChars - 1) path.resize(kPathChars - 1);
  return path;
}

}  // namespace caplib

void CAPLIB_CALL GetPenDownFileName(char* buffer) {
  if (buffer == nullptr) return;
  const std::string name = caplib::pen_down_file_name(caplib::defaults_file(), platform::process::own_directory());
  name.copy(buffer, name.size());
}
