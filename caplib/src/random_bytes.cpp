/*
 * Each byte is uniform over 0–255, drawn from one generator seeded from std::random_device on the
 * first call.
 */
#include "random_bytes.h"

#include <random>

namespace caplib {

void fill_random(std::span<std::uint8_t> bytes) {
  static std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<int> byte(0, 255);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(generator));
}

}  // namespace caplib
