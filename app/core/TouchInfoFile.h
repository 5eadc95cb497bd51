// The touch-information file: the 100 words as little-endian signed 32-bit
// integers (400 bytes), then a little-endian 16-bit checksum (2 bytes).
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "TouchWords.h"

inline constexpr std::size_t kTouchInfoFileSize = 402;

// 0x6666 plus every value, kept to 16 bits; 100 zero words give 0x6666.
std::uint16_t TouchInfoChecksum(std::span<const std::int32_t> values);

// Writes the words and their checksum to a new file beside `path`, which then
// takes the place of any file of that name, so that a failure leaves an
// earlier file as it was; nullopt on success, else the system's description
// of the failure.
std::optional<std::wstring> SaveTouchInfoFile(const std::wstring& path, const TouchWords& words);

struct TouchInfoLoad {
  enum Status {
    Loaded,
    CannotOpen,
    WrongSize,       // not exactly 402 bytes
    BadChecksum,     // the stored checksum is not that of the words
    WordOutOfRange,  // a stored value is no 16-bit word (-1 marks a word a failed read missed)
  } status = CannotOpen;
  std::wstring error;  // CannotOpen: the system's description
};
// Reads a file into `words`; a file that is refused leaves in `words`
// whatever was read.
TouchInfoLoad LoadTouchInfoFile(const std::wstring& path, TouchWords& words);

// The pages keep a chosen path in a buffer of 256 characters with its zero.
// Saving appends ".bin" unless the path already contains ".bin" anywhere.
// nullopt when the result does not fit: a cut path would name another file.
inline constexpr std::size_t kTouchPathChars = 256;
std::optional<std::wstring> FitTouchPath(const std::wstring& chosen, bool append_bin);
