// What each of a resistive controller's 100 EEPROM words holds, as the
// factory page's comment column shows it (fixed texts, not translated).
#pragma once
#include <string>

// Addresses 0..49 are the linearisation points X0, Y0 ... X24, Y24; an
// address outside 0..99 gives an empty text.
std::wstring EepromWordName(int address);
