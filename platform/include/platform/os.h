// Operating system services: version, language, code page, clock.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::os {

enum class PlatformId : std::uint32_t { Win32s = 0, Windows9x = 1, WindowsNT = 2 };
enum class ProductType : std::uint8_t { Workstation = 1, DomainController = 2, Server = 3 };

struct Version {
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t build = 0;
  PlatformId platform = PlatformId::WindowsNT;
  ProductType product_type = ProductType::Workstation;  // extended query only
};

// The extended query (with product type) may fail on old systems; callers then
// fall back to the basic one. Both are nullopt when the version cannot be read.
std::optional<Version> version_extended();
std::optional<Version> version_basic();

std::uint16_t system_default_language();  // LANGID, e.g. 0x0409
std::uint32_t ansi_code_page();           // e.g. 1252, 936, 65001

// Conversions between wide text and the ANSI code page. Characters the code page
// cannot hold become '?'.
std::string to_ansi(std::wstring_view text);
std::wstring from_ansi(std::string_view text);
std::string to_utf8(std::wstring_view text);
std::wstring from_utf8(std::string_view text);

// The clock. Every wait of the suite goes through sleep(); in virtual mode a
// sleep advances the clock at once, so tests spend no real time waiting.
std::uint64_t now_ms();
void sleep_ms(std::uint32_t ms);
// As sleep_ms, but ends early (within a short step of real time) once `stop`
// says so; the virtual clock passes the whole time at once, as a sleep does.
void sleep_ms_unless(std::uint32_t ms, const std::function<bool()>& stop);
void set_virtual_clock(bool on);  // also on when VELMORA_CLOCK=virtual at start
bool virtual_clock();
void advance_clock(std::uint64_t ms);  // virtual mode: move time on without a sleeper

}  // namespace platform::os
