// Uncompressed Windows bitmaps (1, 4, 8, 24, 32 bits) and icons whose images
// are such bitmaps with an AND mask. PNG images inside icons keep their size
// from the icon directory and no pixels.
#include <cstring>
#include <fstream>
#include <iterator>

#include "ui/image.h"
#include "ui/resources.h"

namespace ui {

namespace {

using Bytes = std::vector<unsigned char>;

// Reads the whole file as raw bytes. A file that cannot be opened gives nullopt; an empty file
// gives an empty vector, which the callers' size checks then reject.
std::optional<Bytes> ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Reads four bytes little-endian at `at`. A read past the end yields 0 instead of failing, so a
// truncated header turns into zero fields that the later checks reject.
std::uint32_t U32(const Bytes& b, std::size_t at) {
  return at + 4 <= b.size() ? b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24 : 0;
}
std::uint16_t U16(const Bytes& b, std::size_t at) {
  return at + 2 <= b.size() ? static_cast<std::uint16_t>(b[at] | b[at + 1] << 8) : 0;
}

// A DIB (info header at `at`). `mask_rows`: an icon image, whose header height
// counts the colour rows and the AND-mask rows together.
std::optional<Bitmap> DecodeDib(const Bytes& b, std::size_t at, std::optional<std::size_t> bits_at, bool icon) {
  // The info header fields sit at fixed offsets from `at`: width +4, height +8, bits per pixel
  // +14, compression +16, palette colour count +32.
  std::uint32_t header = U32(b, at);
  if (header < 40) return std::nullopt;
  int width = static_cast<std::int32_t>(U32(b, at + 4));
  int raw_height = static_cast<std::int32_t>(U32(b, at + 8));
  int bpp = U16(b, at + 14);
  std::uint32_t compression = U32(b, at + 16);
  std::uint32_t colors = U32(b, at + 32);
  bool top_down = raw_height < 0;
  // An icon's header height counts colour rows plus mask rows, so a 32x32 icon image stores 64 and
  // is halved here. A negative height marks rows stored top to bottom.
  int height = std::abs(raw_height) / (icon ? 2 : 1);
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return std::nullopt;
  // Only uncompressed data, or bitfields (3) at 32 bpp, are accepted.
  if (compression != 0 && !(compression == 3 && bpp == 32)) return std::nullopt;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return std::nullopt;
  // With bitfields, three 4-byte masks follow the header, so anything after them starts 12 bytes
  // later.
  std::size_t palette_at = at + header + (compression == 3 ? 12 : 0);
  // A colour count of 0 means the full palette for the depth: 8 bpp gives 256 entries of 4 bytes.
  std::size_t palette_size = bpp <= 8 ? (colors ? colors : 1u << bpp) : 0;
  std::size_t pixels_at = bits_at ? *bits_at : palette_at + palette_size * 4;
  // Rows are padded to 4-byte multiples: width 5 at 24 bpp is 15 bytes, padded to 16. The 1-bit
  // mask row for width 5 is 4 bytes.
  std::size_t stride = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
  std::size_t mask_stride = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
  // All colour rows, and an icon's mask rows after them, must fit before any pixel is read;
  // palette entries are checked one by one instead.
  std::size_t need = pixels_at + stride * height + (icon ? mask_stride * height : 0);
  if (need > b.size()) return std::nullopt;

  Bitmap out;
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    int src_row = top_down ? y : height - 1 - y;
    const unsigned char* row = &b[pixels_at + stride * src_row];
    for (int x = 0; x < width; ++x) {
      std::uint32_t argb;
      if (bpp <= 8) {
        int per_byte = 8 / bpp;
        // Packed indices take the high bits first: at 4 bpp, x=3 is the low nibble of byte 1.
        int index = (row[x / per_byte] >> ((per_byte - 1 - x % per_byte) * bpp)) & ((1 << bpp) - 1);
        std::size_t p = palette_at + static_cast<std::size_t>(index) * 4;
        // Palette entries are blue, green, red, reserved. An entry beyond the buffer becomes
        // opaque black.
        argb = p + 3 < b.size() ? 0xFF000000u | b[p + 2] << 16 | b[p + 1] << 8 | b[p] : 0xFF000000u;
      } else if (bpp == 24) {
        const unsigned char* p = row + x * 3;
        argb = 0xFF000000u | p[2] << 16 | p[1] << 8 | p[0];
      } else {
        const unsigned char* p = row + x * 4;
        // Only icons keep the stored fourth byte as alpha; plain 32-bit bitmaps come out opaque.
        std::uint32_t alpha = icon ? static_cast<std::uint32_t>(p[3]) << 24 : 0xFF000000u;
        argb = alpha | p[2] << 16 | p[1] << 8 | p[0];
      }
      // A set AND-mask bit clears alpha to 0. The mask rows share the colour rows' order, so
      // src_row indexes both.
      if (icon && bpp < 32) {
        const unsigned char* mask = &b[pixels_at + stride * height + mask_stride * src_row];
        if (mask[x / 8] & (0x80 >> (x % 8))) argb &= 0x00FFFFFF;
      }
      out.pixels[static_cast<std::size_t>(y) * width + x] = argb;
    }
  }
  return out;
}

}  // namespace

std::optional<Bitmap> LoadBitmapFile(const std::filesystem::path& file) {
  auto b = ReadAll(file);
  // 54 bytes is the 14-byte file header plus the 40-byte info header; byte 10 holds the pixel
  // offset.
  if (!b || b->size() < 54 || (*b)[0] != 'B' || (*b)[1] != 'M') return std::nullopt;
  auto bmp = DecodeDib(*b, 14, U32(*b, 10), false);
  if (bmp) bmp->path = file;
  return bmp;
}

std::optional<Bitmap> LoadBitmapResource(int id) {
  auto file = resources::ImageFile(ImageEntry::Type::Bitmap, id);
  if (!file) return std::nullopt;
  auto bmp = LoadBitmapFile(*file);
  if (bmp) bmp->resource_id = id;
  return bmp;
}

// Picks the directory entry whose size is nearest cx by cy by summed difference, and ties keep the
// earlier entry: asking 20x20 among 16x16 and 32x32 scores 8 and 24, so 16x16 wins.
std::optional<Bitmap> LoadIconResource(int id, int cx, int cy) {
  auto file = resources::ImageFile(ImageEntry::Type::Icon, id);
  if (!file) return std::nullopt;
  auto b = ReadAll(*file);
  if (!b || b->size() < 6 || U16(*b, 2) != 1) return std::nullopt;
  int count = U16(*b, 4);
  int best = -1, best_score = 0;
  for (int i = 0; i < count; ++i) {
    std::size_t e = 6 + 16 * static_cast<std::size_t>(i);
    // A stored 0 stands for 256.
    int w = (*b)[e] ? (*b)[e] : 256, h = (*b)[e + 1] ? (*b)[e + 1] : 256;
    int score = std::abs(w - cx) + std::abs(h - cy);
    if (best < 0 || score < best_score) best = i, best_score = score;
  }
  if (best < 0) return std::nullopt;
  std::size_t e = 6 + 16 * static_cast<std::size_t>(best);
  std::size_t at = U32(*b, e + 12);
  std::optional<Bitmap> icon;
  // PNG images are recognised by their signature and not decoded: the result has the directory's
  // size and empty pixels.
  if (at + 8 <= b->size() && std::memcmp(&(*b)[at], "\x89PNG", 4) == 0) {
    icon = Bitmap{};
    icon->width = (*b)[e] ? (*b)[e] : 256;
    icon->height = (*b)[e + 1] ? (*b)[e + 1] : 256;
  } else {
    icon = DecodeDib(*b, at, std::nullopt, true);
  }
  if (icon) {
    icon->path = *file;
    icon->resource_id = id;
  }
  return icon;
}

}  // namespace ui
