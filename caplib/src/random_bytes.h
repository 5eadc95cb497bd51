// Random bytes for the filler of stored blocks and for new serial numbers.
#pragma once
#include <cstdint>
#include <span>

namespace caplib {

void fill_random(std::span<std::uint8_t> bytes);

}  // namespace caplib
