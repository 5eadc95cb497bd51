// The defaults file "Orvane.ini" beside the running program: factory values
// per product ("%04X_%04X" of the XML ids, falling back to "Default"), the
// double-click settings and the touch-down sound.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include <platform/profile.h>

#include "controller_table.h"

namespace caplib {

inline constexpr const char* kDefaultsFileName = "Orvane.ini";

std::filesystem::path defaults_file();

// Each reader reads the file once and takes its keys one at a time from what
// it read, so a file changed between two reads is never read half old.

// The values of a product's section of a defaults file (a missing file gives
// the built-in defaults); enable, HID enable and mouse sync are 1. A
// "ScreenNumber" outside 1-9 means the first display.
ParameterValues read_file_defaults(const std::filesystem::path& file, std::uint16_t xml_id1, std::uint16_t xml_id2,
                                   int os_code);
ParameterValues read_file_defaults(const platform::profile::Contents& file, std::uint16_t xml_id1,
                                   std::uint16_t xml_id2, int os_code);
// The record's values from the defaults file beside the program.
void GetINIDefault(int index);

struct DoubleClick {
  std::int32_t speed = 0;  // ms, 100-1000
  std::int32_t area = 0;   // pixels, 10-60
};
DoubleClick read_double_click(const std::filesystem::path& file);
DoubleClick read_double_click(const platform::profile::Contents& file);

// A path with its terminating zero, as callers size their buffers.
inline constexpr std::size_t kPathChars = 260;
// The program directory followed by the "TouchInfo"/"SoundFile" value, cut to
// kPathChars - 1 characters: GetPenDownFileName's caller gives a buffer of no
// stated size, and the file may hold a value of any length.
std::string pen_down_file_name(const std::filesystem::path& file, const std::string& program_directory);
std::string pen_down_file_name(const platform::profile::Contents& file, const std::string& program_directory);

}  // namespace caplib
