// POS modes and the one-shot vendor commands.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "transport.h"

namespace caplib {

// The 16 POS configuration bytes (request 06 A2 10); up to 7 attempts until
// one answer holds a non-zero byte. A failed call ends with false.
bool ReadPOSConfig(const Device& device, std::span<std::uint8_t, 16> buffer, int protocol_class);
// Library POS mode 1-4 (raw + 1), 0 when unreadable or unknown.
int GetPOSMode(const Device& device, int protocol_class);
// Writes library mode m (sub-command 0xC9 with m + 0x1F).
bool WritePOSMode(const Device& device, int protocol_class, int mode);
// 1 when a mode different from the current one was written.
int SetPOSMode(int index, int mode);
// Sub-commands 0xC3, 0xC2 (argument 0x0C) and 0xC5, each followed by 200 ms
// (not when a class-1 mode switch fails).
bool WriteCmdSwitch(const Device& device, int protocol_class, std::uint8_t value);
bool Write2FingerDelay(const Device& device, int protocol_class);
bool WriteFlip(const Device& device, int protocol_class, std::uint8_t value);
// 08 85 01 00 02 (class 1, in the controller's turn) or 08 84 09 00, without a
// mode switch.
bool ResetDevice(const Device& device, int protocol_class);
bool SendResetDevice(int index);
// Hybrid mode suited to chip and revision: 3 (hybrid-d) for chip 2 from
// revision 408 and chip 8 with revision 392-799, else 4 (hybrid-m).
int hybrid_mode_for(int chip, int revision);

}  // namespace caplib
