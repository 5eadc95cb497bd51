// Text conversions through the system's ANSI code page and UTF-8.
#include <windows.h>

#include "platform/os.h"
#include "wide_text.h"

namespace platform::os {

std::string to_utf8(std::wstring_view text) { return win32::utf8(text); }

std::wstring from_utf8(std::string_view text) { return win32::wide(text); }

std::string to_ansi(std::wstring_view text) {
  // Returns early because WideCharToMultiByte fails on a zero-length input.
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  // Characters the code page cannot hold become '?', without best-fit look-alikes.
  const DWORD flags = GetACP() == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  // When the ANSI code page is UTF-8, the API requires no flags and a null default character.
  const char* fallback = GetACP() == CP_UTF8 ? nullptr : "?";
  // The first call only measures the output; the second fills it. The length is passed explicitly,
  // so no terminator is counted.
  const int size = WideCharToMultiByte(CP_ACP, flags, text.data(), length, nullptr, 0, fallback, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, flags, text.data(), length, out.data(), size, fallback, nullptr);
  return out;
}

std::wstring from_ansi(std::string_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  // The same measure-then-fill pattern as in to_ansi, with no terminator counted.
  const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), length, out.data(), size);
  return out;
}

}  // namespace platform::os
