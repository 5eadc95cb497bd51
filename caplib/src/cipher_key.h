// The key under which parameter blocks are enciphered in flash and registry.
//
// It is a machine setting: the binary value "CipherKey" (16 bytes, four
// big-endian words) of "System\CurrentControlSet\Control\PVlmra". When the
// value is absent, unreadable or not 16 bytes long, the built-in key applies.
// Blocks already stored can only be read with the key they were written
// under, so neither the built-in key nor a configured one may ever change.
#pragma once
#include "tea.h"

namespace caplib {

inline constexpr const char* kCipherKeyValue = "CipherKey";

// The built-in key: the bytes of "VelmoraPCTParam1".
inline constexpr TeaKey kBuiltInCipherKey = {0x56656C6D, 0x6F726150, 0x43545061, 0x72616D31};

TeaKey cipher_key();

}  // namespace caplib
