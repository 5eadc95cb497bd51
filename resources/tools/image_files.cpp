/*
 * Serialises QImage pictures as Windows BMP and ICO files. LittleEndian collects bytes in a
 * string, low byte first, and InfoHeader adds the 40-byte info header that both formats share.
 * WriteIco renders every image through IconImage before it writes its directory, so each entry can
 * record its body's size and offset. Save creates the parent folders and then writes the finished
 * buffer in one call.
 */
#include "image_files.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace resgen {
namespace {

class LittleEndian {
 public:
  void U8(std::uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
  // Low byte first: U16(0x1234) appends 0x34 and then 0x12, and U32 does the same over its two
  // halves.
  void U16(std::uint16_t v) { U8(v & 0xFF); U8(v >> 8); }
  void U32(std::uint32_t v) { U16(v & 0xFFFF); U16(v >> 16); }
  void Zeros(std::size_t n) { bytes_.append(n, '\0'); }
  void Append(const LittleEndian& other) { bytes_ += other.bytes_; }
  std::size_t size() const { return bytes_.size(); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

constexpr std::uint32_t kInfoHeaderSize = 40;

void InfoHeader(LittleEndian& out, int width, int height, int bits, std::uint32_t image_size) {
  out.U32(kInfoHeaderSize);
  out.U32(static_cast<std::uint32_t>(width));
  out.U32(static_cast<std::uint32_t>(height));
  out.U16(1);  // planes
  out.U16(static_cast<std::uint16_t>(bits));
  out.U32(0);  // BI_RGB
  out.U32(image_size);
  out.U32(2835);  // 72 dpi
  out.U32(2835);
  out.U32(0);
  out.U32(0);
}

bool Save(const LittleEndian& data, const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(data.bytes().data(), static_cast<std::streamsize>(data.size()));
  // True only when opening and writing both succeeded.
  return static_cast<bool>(out);
}

// Rows of a bitmap are padded to whole 32-bit words.
int Stride(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

// One icon image: header with doubled height, colour rows, then the AND mask rows.
LittleEndian IconImage(const QImage& source) {
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  const int w = image.width(), h = image.height();
  const int mask_stride = Stride(w, 1);
  LittleEndian out;
  // The height is doubled because colour and mask rows share one header; for 16x16 the mask stride
  // is 4, so the size is 16*16*4 + 4*16 = 1088 bytes.
  InfoHeader(out, w, 2 * h, 32, static_cast<std::uint32_t>(w * h * 4 + mask_stride * h));
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const QRgb p = image.pixel(x, y);
      out.U8(qBlue(p)); out.U8(qGreen(p)); out.U8(qRed(p)); out.U8(qAlpha(p));
    }
  }
  for (int y = h - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(mask_stride, 0);
    for (int x = 0; x < w; ++x) {
      // A set bit marks alpha below 128 as transparent; bit 7 of byte 0 is column 0, so x = 9 sets
      // 0x40 in byte 1.
      if (qAlpha(image.pixel(x, y)) < 128) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    for (auto b : row) out.U8(b);
  }
  return out;
}

}  // namespace

bool WriteBmp24(const QImage& source, const std::filesystem::path& file) {
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  const int w = image.width(), h = image.height();
  // Stride(3, 24) = ((72 + 31) / 32) * 4 = 12, so a 3-pixel row of 9 bytes gets 3 bytes of
  // padding.
  const int stride = Stride(w, 24);
  const std::uint32_t pixel_bytes = static_cast<std::uint32_t>(stride * h);
  const std::uint32_t offset = 14 + kInfoHeaderSize;
  LittleEndian out;
  out.U8('B'); out.U8('M');
  out.U32(offset + pixel_bytes);
  out.U32(0);
  out.U32(offset);
  InfoHeader(out, w, h, 24, pixel_bytes);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const QRgb p = image.pixel(x, y);
      out.U8(qBlue(p)); out.U8(qGreen(p)); out.U8(qRed(p));
    }
    out.Zeros(stride - w * 3);
  }
  return Save(out, file);
}

bool WriteIco(const std::vector<QImage>& images, const std::filesystem::path& file) {
  std::vector<LittleEndian> bodies;
  for (const QImage& image : images) bodies.push_back(IconImage(image));
  LittleEndian out;
  out.U16(0);
  out.U16(1);  // icon
  out.U16(static_cast<std::uint16_t>(images.size()));
  // The directory takes 6 bytes plus 16 per entry, so with two images the first body starts at 38
  // and the second at 38 plus the first body's size.
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    // Sizes are stored modulo 256, so 256 becomes 0.
    out.U8(static_cast<std::uint8_t>(images[i].width() % 256));
    out.U8(static_cast<std::uint8_t>(images[i].height() % 256));
    out.U8(0);  // no palette
    out.U8(0);
    out.U16(1);
    out.U16(32);
    out.U32(static_cast<std::uint32_t>(bodies[i].size()));
    out.U32(offset);
    offset += static_cast<std::uint32_t>(bodies[i].size());
  }
  for (const auto& body : bodies) out.Append(body);
  return Save(out, file);
}

}  // namespace resgen
