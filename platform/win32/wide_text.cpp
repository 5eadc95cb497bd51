/*
 * Converts between UTF-8 and UTF-16 for the wide Windows API, and between GUIDs and their 36- or
 * 38-character text. Each string conversion measures its output with one call, then fills a buffer
 * of that size with a second call.
 */
#include "wide_text.h"

#include <cstdio>
#include <cwchar>

namespace platform::win32 {

std::wstring wide(std::string_view utf8) {
  if (utf8.empty()) return {};
  // With a null output buffer, the call returns the number of wide characters needed.
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), size);
  return out;
}

std::string utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
  return out;
}

std::string utf8(const wchar_t* text) { return text ? utf8(std::wstring_view(text)) : std::string(); }

std::optional<GUID> guid_from_text(std::string_view text) {
  // Braces are stripped only when both are present at length 38, leaving the 36 inner characters.
  if (text.size() == 38 && text.front() == '{' && text.back() == '}') text = text.substr(1, 36);
  if (text.size() != 36) return std::nullopt;
  const std::string s(text);
  unsigned long data1 = 0;
  unsigned data2 = 0, data3 = 0;
  unsigned bytes[8] = {};
  int consumed = 0;
  // sscanf field widths are maxima: 8+4+4+4+12 digits and 4 dashes make 36, so consumed must equal
  // 36 to prove every field took its full width and nothing was left over.
  if (std::sscanf(s.c_str(), "%8lx-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x%n", &data1, &data2, &data3, &bytes[0], &bytes[1],
                  &bytes[2], &bytes[3], &bytes[4], &bytes[5], &bytes[6], &bytes[7], &consumed) != 11 ||
      consumed != 36)
    return std::nullopt;
  GUID guid{};
  guid.Data1 = data1;
  guid.Data2 = static_cast<unsigned short>(data2);
  guid.Data3 = static_cast<unsigned short>(data3);
  for (int i = 0; i < 8; ++i) guid.Data4[i] = static_cast<unsigned char>(bytes[i]);
  return guid;
}

std::string guid_text(const GUID& guid) {
  char text[40];
  // 38 characters plus the terminator fit in 40 bytes.
  std::snprintf(text, sizeof text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned long>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
                guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
  return text;
}

}  // namespace platform::win32
