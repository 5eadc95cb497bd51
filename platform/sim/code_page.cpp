// Text conversions between wide text, UTF-8 and the machine's ANSI code page.
// Code pages 65001 (UTF-8), 1252 and 28591 (Latin-1) are known; text in any
// other code page is converted as ASCII.
#include "code_page.h"

#include <array>

#include "platform/os.h"

namespace sim::code_page {
namespace {

// Code page 1252 at 0x80-0x9F; 0 where it has no character.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// ASCII passes through unchanged. In 1252, bytes 0x80-0x9F go through the table and 0xA0-0xFF
// equal their Latin-1 code points. In 28591 every byte is its own code point. Any other code page
// turns high bytes into '?'.
char32_t single_byte_to_wide(std::uint32_t code_page, unsigned char c) {
  if (c < 0x80) return c;
  // 0x80 gives U+20AC, while 0x81 is a hole in the table and gives '?'.
  if (code_page == 1252) return c < 0xA0 ? (kCp1252High[c - 0x80] ? kCp1252High[c - 0x80] : U'?') : c;
  if (code_page == 28591) return c;
  return U'?';
}

// Reverses single_byte_to_wide. For 1252, characters in 0x80-0x9F are found by searching the
// table, so U+2026 at index 5 becomes 0x85.
char wide_to_single_byte(std::uint32_t code_page, char32_t w) {
  if (w < 0x80) return static_cast<char>(w);
  if (code_page == 28591 && w < 0x100) return static_cast<char>(w);
  if (code_page == 1252) {
    if (w >= 0xA0 && w < 0x100) return static_cast<char>(w);
    // Table holes hold 0, which never matches because w is at least 0x80 here.
    for (std::size_t i = 0; i < kCp1252High.size(); ++i)
      if (kCp1252High[i] == w) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

// Outside UTF-8, each wchar_t becomes exactly one byte, so the output has the input's length.
std::string from_wide(std::wstring_view text, std::uint32_t code_page) {
  if (code_page == 65001) return platform::os::to_utf8(text);
  std::string out;
  out.reserve(text.size());
  for (wchar_t c : text) out.push_back(wide_to_single_byte(code_page, static_cast<char32_t>(c)));
  return out;
}

// Outside UTF-8, each byte becomes exactly one wchar_t.
std::wstring to_wide(std::string_view text, std::uint32_t code_page) {
  if (code_page == 65001) return platform::os::from_utf8(text);
  std::wstring out;
  out.reserve(text.size());
  for (char c : text) out.push_back(static_cast<wchar_t>(single_byte_to_wide(code_page, static_cast<unsigned char>(c))));
  return out;
}

}  // namespace sim::code_page

namespace platform::os {

// Takes each wchar_t as a whole code point. Surrogate values and values past U+10FFFF are written
// as U+FFFD.
std::string to_utf8(std::wstring_view text) {
  std::string out;
  for (wchar_t wc : text) {
    auto c = static_cast<char32_t>(wc);
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      // U+00E9 gives 0xC3 0xA9.
      out.push_back(static_cast<char>(0xC0 | c >> 6));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      // U+20AC gives 0xE2 0x82 0xAC.
      out.push_back(static_cast<char>(0xE0 | c >> 12));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | c >> 18));
      out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::wstring from_utf8(std::string_view text) {
  std::wstring out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the continuation count: 110xxxxx means one, 1110xxxx two,
    // 11110xxx three. A stray continuation byte or 0xF8-0xFF gives -1.
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    // Keeps only the lead's payload bits, so 0xC3 contributes 0x03.
    char32_t c = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
    bool valid = extra >= 0;
    for (int k = 1; valid && k <= extra; ++k) {
      // A sequence cut off by the end of the text is invalid.
      if (i + k >= text.size()) {
        valid = false;
        break;
      }
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      c = c << 6 | (next & 0x3F);
    }
    // An invalid sequence yields one U+FFFD and decoding resumes at the next byte, so each of its
    // continuation bytes becomes U+FFFD too. For example, E2 82 at the end gives two U+FFFD.
    if (!valid) {
      out.push_back(L'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(static_cast<wchar_t>(c));
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

// Both conversions use whatever ansi_code_page() reports at the time of each call.
std::string to_ansi(std::wstring_view text) { return sim::code_page::from_wide(text, ansi_code_page()); }

std::wstring from_ansi(std::string_view text) { return sim::code_page::to_wide(text, ansi_code_page()); }

}  // namespace platform::os
