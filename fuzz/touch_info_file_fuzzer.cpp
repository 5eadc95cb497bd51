// Touch-information files as the user may choose them: a file that loads is
// saved again byte for byte; a file is refused exactly when it is not 402
// bytes, fails its checksum or holds a value that is no 16-bit word.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "TouchInfoFile.h"
#include "fuzz_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = fuzz::scratch_file("touch.bin", data, size);
  TouchWords words{};
  const TouchInfoLoad load = LoadTouchInfoFile(file.wstring(), words);
  if (load.status == TouchInfoLoad::CannotOpen) std::abort();
  const bool acceptable = size == kTouchInfoFileSize && TouchInfoChecksum(words) == (data[400] | data[401] << 8) &&
                          std::all_of(words.begin(), words.end(), [](std::int32_t w) { return w >= 0 && w <= 0xFFFF; });
  if ((load.status == TouchInfoLoad::Loaded) != acceptable) std::abort();
  if (!acceptable) return 0;
  const auto copy = fuzz::machine() / "copy.bin";
  if (SaveTouchInfoFile(copy.wstring(), words)) std::abort();
  std::ifstream in(copy, std::ios::binary);
  const std::string saved{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (saved != std::string(reinterpret_cast<const char*>(data), kTouchInfoFileSize)) std::abort();
  return 0;
}
