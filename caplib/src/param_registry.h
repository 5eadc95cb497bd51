// Parameter sets in the registry: one value per serial number and a backup
// per USB instance, each the 32-byte enciphered block without checksum.
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "parameter_block.h"

namespace caplib {

inline constexpr const char* kParameterKey = "System\\CurrentControlSet\\Control\\PVlmra";
inline constexpr const char* kBackupKey = "System\\CurrentControlSet\\Control\\PVlmra\\Default";

// The backup value's name: the unique id cut after its last "&".
std::string backup_value_name(std::string_view unique_id);

// Reads a value of up to 32 bytes and deciphers it.
bool ReadRegBinary(std::string_view key, std::string_view name, Block& block);
// Stores bytes first..first+count-1 of a plaintext block among random filler,
// enciphered, as a 32-byte binary value; creates the key when needed.
bool WriteRegBinary(std::string_view key, std::string_view name, const Block& values, std::size_t first,
                    std::size_t count);

// Load from the value named by the serial number (taken from flash when no
// set is loaded yet); 0 with the registry-load defaults in the record when
// it is missing or carries another serial number. The two steps below.
int GetMyHidDeviceParamas(int index);
// The step that may ask the controller: its serial number from flash unless a
// set is loaded already; 0, with the defaults in the record, when it fails.
int KnowSerialNumber(int index);
// The step that never touches the controller: the set from the registry value
// of the serial number the record holds.
int LoadParamasReg(int index);
// Load from the backup; the record's serial number stays.
int GetDefaultParamasReg(int index);
// Both registry copies, then a reload; the backup write's result.
int SetMyHidDeviceParamas(int index);

}  // namespace caplib
