// Messages to the resident service's window "velmoraservice".
#pragma once
#include <cstdint>

namespace reslib {

inline constexpr std::uint32_t kServicePausePnp = 0x400 + 26;
inline constexpr std::uint32_t kServiceResumePnp = 0x400 + 27;
inline constexpr std::uint32_t kServiceRescan = 0x400 + 50;       // answered by signalling "VelmoraScanDevice"
inline constexpr std::uint32_t kServiceSoundUpdate = 0x400 + 51;  // likewise

// 1 when the window exists and took the message, else 0.
int notify_service(std::uint32_t message);

}  // namespace reslib
