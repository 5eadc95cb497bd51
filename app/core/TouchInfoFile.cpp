/*
 * Reads and writes the touch-information file of the 100 words plus a checksum. Saving lays each
 * word out as four little-endian bytes, appends the checksum low byte first, and hands the whole
 * buffer to a replace-whole write. Loading decodes whatever full words were read, then refuses the
 * file for wrong size, wrong checksum or a word outside 0..0xFFFF, in that order. FitTouchPath
 * prepares a chosen path for the pages' 256-character buffer.
 */
#include "TouchInfoFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/files.h"
#include "platform/os.h"

namespace {

constexpr std::uint16_t kChecksumSeed = 0x6666;
constexpr std::size_t kWordBytes = 4;
constexpr std::int32_t kLargestWord = 0xFFFF;

// The system's text for the last failed file operation.
std::wstring LastFileError() {
  // If the failed call left errno at 0, EIO's text is used instead, so the message is never that
  // of success.
  return platform::os::from_utf8(std::system_category().message(errno ? errno : EIO));
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File OpenFile(const std::wstring& path, const char* mode) {
  // Cleared first so that LastFileError describes this open and not an earlier failure.
  errno = 0;
#ifdef _WIN32
  // Windows paths are wide; the narrow fopen would take them through the ANSI code page.
  const std::wstring wide_mode(mode, mode + std::strlen(mode));
  return File(_wfopen(path.c_str(), wide_mode.c_str()));
#else
  return File(std::fopen(std::filesystem::path(path).c_str(), mode));
#endif
}

}  // namespace

std::uint16_t TouchInfoChecksum(std::span<const std::int32_t> values) {
  std::uint16_t sum = kChecksumSeed;
  // Each value adds only its low 16 bits, and the sum wraps modulo 65536. For example, the seed
  // plus the words 1 and 0x10000 gives 0x6667, because 0x10000 contributes 0.
  for (std::int32_t v : values) sum = static_cast<std::uint16_t>(sum + static_cast<std::uint16_t>(v));
  return sum;
}

std::optional<std::wstring> SaveTouchInfoFile(const std::wstring& path, const TouchWords& words) {
  // Bytes 0 to 399 hold the words and bytes 400 and 401 hold the checksum.
  std::uint8_t bytes[kTouchInfoFileSize];
  for (int n = 0; n < kTouchWordCount; ++n) {
    const auto v = static_cast<std::uint32_t>(words[n]);
    // Byte b of word n holds bits 8b to 8b+7, so 0x1C8 is written as C8 01 00 00.
    for (std::size_t b = 0; b < kWordBytes; ++b) bytes[n * kWordBytes + b] = static_cast<std::uint8_t>(v >> (8 * b));
  }
  const std::uint16_t checksum = TouchInfoChecksum(words);
  bytes[kTouchInfoFileSize - 2] = static_cast<std::uint8_t>(checksum);
  bytes[kTouchInfoFileSize - 1] = static_cast<std::uint8_t>(checksum >> 8);

  // Replaced whole: a failed write leaves an earlier file of that name as it was.
  const auto error = platform::files::replace_whole(
      std::filesystem::path(path), std::string_view(reinterpret_cast<const char*>(bytes), sizeof bytes));
  // A false error value means the replacement succeeded.
  if (!error) return std::nullopt;
  return platform::os::from_utf8(error.message());
}

TouchInfoLoad LoadTouchInfoFile(const std::wstring& path, TouchWords& words) {
  File file = OpenFile(path, "rb");
  if (!file) return {TouchInfoLoad::CannotOpen, LastFileError()};
  // One byte more than a file holds tells a longer file from one of the right size.
  std::uint8_t bytes[kTouchInfoFileSize + 1] = {};
  // A 402-byte file gives got = 402, while any longer file gives 403 and is refused below.
  const std::size_t got = std::fread(bytes, 1, sizeof bytes, file.get());
  // Only complete words are decoded. A 10-byte file fills words 0 and 1 and leaves the rest of
  // `words` untouched.
  for (std::size_t n = 0; n < kTouchWordCount && (n + 1) * kWordBytes <= got; ++n) {
    std::uint32_t v = 0;
    for (std::size_t b = 0; b < kWordBytes; ++b) v |= std::uint32_t{bytes[n * kWordBytes + b]} << (8 * b);
    words[n] = static_cast<std::int32_t>(v);
  }
  if (got != kTouchInfoFileSize) return {TouchInfoLoad::WrongSize, {}};
  // The high byte is promoted to int before the shift, then the sum is cut to 16 bits.
  const std::uint16_t stored = static_cast<std::uint16_t>(bytes[kTouchInfoFileSize - 2] | bytes[kTouchInfoFileSize - 1] << 8);
  if (stored != TouchInfoChecksum(words)) return {TouchInfoLoad::BadChecksum, {}};
  // The range test comes after the checksum test. So a file whose checksum matches but which holds
  // -1 is reported as WordOutOfRange, not BadChecksum.
  for (std::int32_t w : words)
    if (w < 0 || w > kLargestWord) return {TouchInfoLoad::WordOutOfRange, {}};
  return {TouchInfoLoad::Loaded, {}};
}

std::optional<std::wstring> FitTouchPath(const std::wstring& chosen, bool append_bin) {
  std::wstring path = chosen;
  // The test looks for ".bin" anywhere in the path, so "a.bin.txt" gets no suffix.
  if (append_bin && path.find(L".bin") == std::wstring::npos) path += L".bin";
  // The test runs after the suffix is added. A 253-character name becomes 257 characters and is
  // refused. An empty choice is refused only when no suffix was added.
  if (path.empty() || path.size() >= kTouchPathChars) return std::nullopt;
  return path;
}
