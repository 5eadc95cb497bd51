// Rules that read a controller's identity out of HID interface paths and
// physical-device-object names.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace caplib {

std::string to_upper(std::string_view text);
std::string to_lower(std::string_view text);

// The instance prefix all collections of one physical controller share:
// of the "#"-pieces before the first "{" that do not contain "ID", the last
// one, cut to 11 characters (7&2A3B4C5D&0&0000 gives 7&2A3B4C5D&).
std::string unique_id(std::string_view path);

// The first "#"-piece before the first "{" that contains "COL"; empty when none.
std::string col_token(std::string_view path);

// The hexadecimal number (first 8 characters) of the piece of a name such as
// \Device\0000006b that does not contain "Device", most significant byte first.
std::array<std::uint8_t, 4> pdo_number(std::string_view object_name);

}  // namespace caplib
