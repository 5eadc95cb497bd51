/*
 * Implements DisplayMachine. start_with builds the machine, sets the monitor layout and whether
 * the filter driver is present, then marks the log. load_sets reads every controller's set from
 * flash and marks again. filter_inputs and stored_area read back what code under test sent to the
 * filter driver's control device and stored in the registry. area_input and mouse_input build the
 * hex strings those results are compared with.
 */
#include "display_machine.h"

#include <cstdio>

#include <platform/registry.h>
#include <sim/capfilt.h>
#include <sim/displays.h>
#include <sim/events.h>

#include "caplib/caplib.h"
#include "controller_table.h"
#include "display_areas.h"
#include "parameter_block.h"

namespace caplib_test {

void DisplayMachine::start_with(const json& devices, const std::vector<Rect>& monitors, bool filter_driver,
                                const json& os) {
  start(devices, os);
  sim::displays::set_layout(monitors);
  sim::capfilt::set_installed(filter_driver);
  mark();
}

void DisplayMachine::load_sets() {
  // Each controller's flash read must return 1. The mark afterwards keeps these reads out of later
  // checks.
  for (int i = 0; i < GetPCTTouchPanels(); ++i) ASSERT_EQ(GetCurrAllParamasFlash(i), 1) << "controller " << i;
  mark();
}

std::vector<std::string> DisplayMachine::filter_inputs(std::uint32_t code) const {
  char head[16];
  // Eight uppercase hex digits, then " in ". For example 0x220090 gives "00220090 in ", which fits
  // the 16-byte buffer with its terminator.
  std::snprintf(head, sizeof head, "%08X in ", code);
  std::vector<std::string> out;
  for (const auto& payload : events("control", std::string(sim::capfilt::kControlDevice))) {
    if (payload.rfind(head, 0) != 0) continue;
    const auto start = std::string(head).size();
    // Takes the text between the prefix and " out ". If " out " is absent, find gives npos and
    // substr keeps the rest of the payload.
    out.push_back(payload.substr(start, payload.find(" out ") - start));
  }
  return out;
}

std::optional<std::array<std::int32_t, 4>> DisplayMachine::stored_area(int display) const {
  static const char* const names[] = {"A0UEJLNA", "QBSKE9DO", "LSJSEHHS", "TWLPDJXH", "XPOWMXJH",
                                      "9XJSLKKS", "TEJVLDJS", "POAJSNF8", "RELFJHSN"};
  const auto stored = platform::registry::query(caplib::kAreaKey, names[display]);
  // A value that is missing or not exactly 32 bytes gives nullopt. Otherwise it is deciphered, and
  // its first 16 bytes are read as four big-endian 32-bit values.
  if (stored.status != platform::registry::Status::Ok || stored.value.data.size() != 32) return std::nullopt;
  caplib::Block block{};
  std::copy(stored.value.data.begin(), stored.value.data.end(), block.begin());
  block = caplib::decipher(block);
  std::array<std::int32_t, 4> values{};
  for (std::size_t v = 0; v < 4; ++v)
    values[v] = static_cast<std::int32_t>(std::uint32_t{block[4 * v]} << 24 | std::uint32_t{block[4 * v + 1]} << 16 |
                                          std::uint32_t{block[4 * v + 2]} << 8 | block[4 * v + 3]);
  return values;
}

std::string area_input(int display, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(display)};
  for (std::int32_t value : {left, top, width, height})
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
  return sim::hex_bytes(bytes);
}

std::string mouse_input(int index, int value) {
  // The controller's mouse PDO number bytes come first, with the value appended as one byte.
  std::vector<std::uint8_t> bytes(caplib::controller(index)->mouse_pdo_number.begin(),
                                  caplib::controller(index)->mouse_pdo_number.end());
  bytes.push_back(static_cast<std::uint8_t>(value));
  return sim::hex_bytes(bytes);
}

}  // namespace caplib_test
