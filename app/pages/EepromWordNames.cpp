/*
 * Maps an EEPROM address to its comment text: 0..49 are built from the address, and 50..99 come
 * from the fixed name table.
 */
#include "EepromWordNames.h"

#include <iterator>

namespace {
constexpr int kLinearizationWords = 50;
constexpr int kWordCount = 100;

constexpr const wchar_t* kNames[] = {
    L"RESERVED",            // 50
    L"REPORT MODE(0,1,3)",  // 51
    L"INFOCUS RANGE",
    L"RIGHT CLICK COUNT",
    L"RS232 TIME PERIOD",
    L"DISPLAY NUMBER",
    L"RIGHT CLICK ENABLE(0,1)",
    L"RESERVED",
    L"RESERVED",
    L"SENSE LEVEL 2",
    L"SENSE LEVEL 3",  // 60
    L"SENSOR TYPE",
    L"SENSE LEVEL 1",
    L"SLEEP COUNT",
    L"AVERAGE GRADE",
    L"OUTFOCUS RANGE",
    L"FIRST MOVE",
    L"ROTATION",
    L"AUTO SET HID",
    L"REPORT ID",
    L"EDGE COMPENSATE XP",  // 70
    L"EDGE COMPENSATE XN",
    L"EDGE COMPENSATE YP",
    L"EDGE COMPENSATE YN",
    L"RESERVE", L"RESERVE", L"RESERVE", L"RESERVE", L"RESERVE", L"RESERVE",  // 74..79
    L"RESERVE", L"RESERVE", L"RESERVE", L"RESERVE", L"RESERVE", L"RESERVE",  // 80..85
    L"SOUND ON",
    L"SOUND TYPE",
    L"FREQUENCY",
    L"DURATION",
    L"DEVICE NUMBER",  // 90
    L"CUSTOM TOUCH RANGE",
    L"CUSTOM LEFT",
    L"CUSTOM TOP",
    L"CUSTOM RIGHT",
    L"CUSTOM BOTTOM",
    L"RESERVE", L"RESERVE", L"RESERVE", L"RESERVE",  // 96..99
};
// The table must hold exactly one name per word from 50 to 99.
static_assert(std::size(kNames) == kWordCount - kLinearizationWords);
}  // namespace

std::wstring EepromWordName(int address) {
  // Out-of-range addresses, negative ones included, give an empty text rather than indexing the
  // table.
  if (address < 0 || address >= kWordCount) return {};
  if (address < kLinearizationWords)
    return std::wstring(L"Linearization parameter ") + (address % 2 ? L"Y" : L"X") + std::to_wstring(address / 2);
  // Address 51 indexes entry 1, "REPORT MODE(0,1,3)".
  return kNames[address - kLinearizationWords];
}
