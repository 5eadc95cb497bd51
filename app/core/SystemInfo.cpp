// System queries of the settings program and its text conversions.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <string>

#include "ResAccess.h"
#include "platform/os.h"

int ServerFlag = 0;

namespace {

// GetOwnVersionText copies at most 19 characters, then adds the terminator.
constexpr std::size_t kVersionTextLength = 20;

int hex_digit(unsigned c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  // Any character that is not a hex digit gives -1.
  return -1;
}

template <class Char>
unsigned long hex_text_to_number(const Char* text) {
  unsigned long value = 0;
  // Non-hex characters are skipped rather than ending the number: "0x1F" gives 31 and "1 2" gives
  // 0x12. A null or empty text gives 0.
  for (; text && *text; ++text) {
    const int digit = hex_digit(static_cast<unsigned>(*text));
    if (digit >= 0) value = value * 16 + static_cast<unsigned long>(digit);
  }
  return value;
}

}  // namespace

int GetOSVersionCode() {
  using platform::os::PlatformId;
  auto version = platform::os::version_extended();
  // The extended query is tried first and the basic one only when it fails; when both fail, the
  // code is 0.
  if (!version) version = platform::os::version_basic();
  if (!version) return 0;
  // The codes: 3.51 gives 351; 4.0 gives 400 on NT and 95 on 9x; 4.10 gives 98; 4.90 gives 99; 5.0
  // gives 2000; 5.1 and 5.2 give 2003; any 6.x or 10.x gives 2006. Every other version gives 0.
  switch (version->major) {
    case 3:
      return version->minor == 51 ? 351 : 0;
    case 4:
      if (version->minor == 0) {
        if (version->platform == PlatformId::WindowsNT) return 400;
        return version->platform == PlatformId::Windows9x ? 95 : 0;
      }
      if (version->minor == 10) return 98;
      return version->minor == 90 ? 99 : 0;
    case 5:
      if (version->minor == 0) return 2000;
      return version->minor == 1 || version->minor == 2 ? 2003 : 0;
    case 6:
    case 10:
      // ServerFlag is written only for major version 6 or 10; any other version leaves it
      // unchanged.
      ServerFlag = version->product_type != platform::os::ProductType::Workstation ? 1 : 0;
      return 2006;
    default:
      return 0;
  }
}

int GetOwnVersionText(char* out) {
  char text[32];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", VELMORA_VERSION_MAJOR, VELMORA_VERSION_MINOR, VELMORA_VERSION_PATCH,
                VELMORA_VERSION_TWEAK);
  // A text of four characters or fewer returns 0 and leaves out untouched.
  if (std::strlen(text) <= 4) return 0;
  const std::size_t n = std::min(std::strlen(text), kVersionTextLength - 1);
  std::memcpy(out, text, n);
  out[n] = 0;
  return 1;
}

int GetOwnVersionTextW(wchar_t* out) {
  out[0] = 0;
  char text[kVersionTextLength] = {};
  const int result = GetOwnVersionText(text);
  if (result) AnsiToWide(text, out);
  return result;
}

void AnsiToWide(const char* text, wchar_t* out) {
  const std::wstring wide = platform::os::from_ansi(text ? text : "");
  // The terminator is copied too, and a null text gives an empty wide string.
  std::wmemcpy(out, wide.c_str(), wide.size() + 1);
}

unsigned long HexTextToNumber(const char* text) { return hex_text_to_number(text); }
unsigned long HexTextToNumberW(const wchar_t* text) { return hex_text_to_number(text); }
