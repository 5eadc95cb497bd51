/*
 * Reads the cipher key from the machine's registry setting. It keeps the built-in key unless the
 * query succeeds with exactly 16 bytes of binary type.
 */
#include "cipher_key.h"

#include <array>

#include <platform/registry.h>

#include "param_registry.h"

namespace caplib {

TeaKey cipher_key() {
  std::array<std::uint8_t, 16> bytes{};
  std::size_t size = 0;
  platform::registry::Type type{};
  const auto status = platform::registry::query_into(kParameterKey, kCipherKeyValue, bytes, size, &type);
  if (status != platform::registry::Status::Ok || size != bytes.size() || type != platform::registry::Type::Binary)
    return kBuiltInCipherKey;
  TeaKey key{};
  for (std::size_t w = 0; w < key.size(); ++w)
    for (std::size_t b = 0; b < 4; ++b) key[w] = (key[w] << 8) | bytes[w * 4 + b];
  return key;
}

}  // namespace caplib
