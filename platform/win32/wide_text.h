// UTF-8 <-> UTF-16 at the boundary to the wide Windows API, and GUID text.
#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform::win32 {

std::wstring wide(std::string_view utf8);
std::string utf8(std::wstring_view text);
// Text of a zero-terminated wide buffer.
std::string utf8(const wchar_t* text);

// "{4d1e55b2-f16f-11cf-88cb-001111000030}" (braces optional); nullopt when malformed.
std::optional<GUID> guid_from_text(std::string_view text);
std::string guid_text(const GUID& guid);  // upper case, in braces

}  // namespace platform::win32
