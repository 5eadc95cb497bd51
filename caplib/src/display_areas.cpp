/*
 * Converts the display table's rectangles into coordinates scaled by the primary display's size.
 * It also stores one display's area as a 16-byte big-endian block under that display's value name.
 */
#include "display_areas.h"

#include "param_registry.h"

namespace caplib {
namespace {

constexpr std::array<const char*, kMaxDisplays> kAreaValueNames = {
    "A0UEJLNA", "QBSKE9DO", "LSJSEHHS", "TWLPDJXH", "XPOWMXJH", "9XJSLKKS", "TEJVLDJS", "POAJSNF8", "RELFJHSN"};

// With a 1920x1080 primary, a display at left 1920 gets 1920*65535/1920 = 65535, and its width
// field is (3840-1920-1)*65535/1920 = 65500. A left of -1920 gives -65535.
constexpr std::int64_t kScale = 65535;

// Quotient truncated toward zero; the product is wide so large desktops do not overflow.
std::int32_t scale(std::int64_t value, std::int64_t size) { return static_cast<std::int32_t>(value * kScale / size); }

void put_be32(Block& block, std::size_t at, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  block[at] = static_cast<std::uint8_t>(v >> 24);
  block[at + 1] = static_cast<std::uint8_t>(v >> 16);
  block[at + 2] = static_cast<std::uint8_t>(v >> 8);
  block[at + 3] = static_cast<std::uint8_t>(v);
}

}  // namespace

std::optional<DisplayAreas> scaled_areas(const DisplayTable& table) {
  std::optional<platform::display::Rect> primary;
  // The primary is the first rectangle at (0, 0), so its right and bottom are its width and
  // height.
  for (int d = 0; d < table.count && !primary; ++d) {
    const auto& r = table.rects[static_cast<std::size_t>(d)];
    if (r.left == 0 && r.top == 0) primary = r;
  }
  if (!primary || primary->right <= 0 || primary->bottom <= 0) return std::nullopt;
  const std::int64_t w = primary->right, h = primary->bottom;
  DisplayAreas areas{};
  for (int d = 0; d < kMaxDisplays; ++d) {
    const auto& r = d < table.count ? table.rects[static_cast<std::size_t>(d)] : platform::display::Rect{0, 0, primary->right, primary->bottom};
    areas[static_cast<std::size_t>(d)] = {scale(r.left, w), scale(r.top, h), scale(std::int64_t{r.right} - r.left - 1, w),
                                          scale(std::int64_t{r.bottom} - r.top - 1, h)};
  }
  return areas;
}

bool store_area(int display, const ScaledArea& area) {
  Block values{};
  put_be32(values, 0, area.left);
  put_be32(values, 4, area.top);
  put_be32(values, 8, area.width);
  put_be32(values, 12, area.height);
  // display indexes the nine value names, so it must be 0-8. A value of 65535 is written as the
  // bytes 00 00 FF FF.
  return WriteRegBinary(kAreaKey, kAreaValueNames[static_cast<std::size_t>(display)], values, 0, 16);
}

}  // namespace caplib
