// Operating system services: version, language, code page, clock.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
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

// A stop request for a thread that sleeps between rounds of work. The sleep
// waits on it with its length as the time-out, so a request ends the sleep at
// once and nothing wakes the sleeper in between.
class StopSignal {
 public:
  void request();  // wakes every sleeper
  void clear();
  bool requested() const { return requested_; }

 private:
  friend void sleep_ms_unless(std::uint32_t ms, StopSignal& stop);
  std::atomic<bool> requested_{false};
  std::mutex mutex_;
  std::condition_variable wake_;
};
// As sleep_ms, but ends as soon as `stop` is requested (at once when it
// already is); the virtual clock passes the whole time at once unless stopped.
void sleep_ms_unless(std::uint32_t ms, StopSignal& stop);
void set_virtual_clock(bool on);  // also on when VELMORA_CLOCK=virtual at start
bool virtual_clock();
void advance_clock(std::uint64_t ms);  // virtual mode: move time on without a sleeper

}  // namespace platform::os
