// The parameter block in the controller's flash: read, write, clear, the
// serial number, the flash load, and the POS configuration command.
#pragma once
#include <cstdint>

#include "parameter_block.h"
#include "transport.h"

namespace caplib {

enum class FlashRead { Failed = 0, Good = 1, BadChecksum = 2 };

inline constexpr int kFlashLoadAttempts = 12;
inline constexpr int kSerialReadAttempts = 11;
inline constexpr std::uint32_t kFlashRetryMs = 300;

// Request 06 A1 22; the 34-byte frame follows in report 7. Good: block holds
// the deciphered plaintext.
FlashRead ReadParamas(const Device& device, Block& block, int protocol_class);
// Command 08 A8 22 with the enciphered block and its checksum.
bool WriteParamas(const Device& device, const SerialNumber& serial, const ParameterValues& values,
                  int protocol_class);
// Command 08 A8 40; a class-1 controller is left in maintenance mode.
bool ClearFlash(const Device& device, int protocol_class);

int SetMyHidDeviceParamasFlash(int index);
// Loads the set from flash, saves it to the registry and sends its POS
// configuration; the caller holds the settings turn.
int GetMyHidDeviceParamasFlash(int index);
int GetMySN(int index);
int ChkMyHidDeviceParamas(int index);

// Sub-command 0xC0 with the three configuration bytes.
bool WritePOSConfig(const Device& device, const PosConfig& config, int protocol_class);
int SetPOSConfig(int index, bool persist);

}  // namespace caplib
