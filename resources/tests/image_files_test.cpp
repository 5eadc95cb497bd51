// BMP and ICO files written by the generator read back pixel for pixel.
#include "image_files.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <filesystem>

namespace {

// The same name always gives the same path, so each round trip overwrites the file of the previous
// one.
std::filesystem::path TempFile(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / "velmora_resources_tests";
  std::filesystem::create_directories(dir);
  return dir / name;
}

// Every pixel differs from its neighbours, so a shifted or flipped row shows.
QImage Pattern(int w, int h, bool holes) {
  // Red follows x, green follows y and blue follows both. With holes, each pixel whose x + 2y is
  // divisible by 3 gets alpha 0, for example (0,0), (1,1) and (3,0).
  QImage image(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.setPixel(x, y, qRgba((x * 37 + 11) % 256, (y * 59 + 3) % 256, (x * y * 13 + 7) % 256,
                                 holes && (x + 2 * y) % 3 == 0 ? 0 : 255));
  return image;
}

QString QtPath(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

TEST(Bmp24, EveryRowPaddingRoundTrips) {
  for (int width : {1, 2, 3, 4, 13, 40}) {
    for (int height : {1, 5}) {
      SCOPED_TRACE(testing::Message() << width << "x" << height);
      const auto file = TempFile("pattern.bmp");
      const QImage source = Pattern(width, height, false);
      ASSERT_TRUE(resgen::WriteBmp24(source, file));
      // BMP rows are padded to a multiple of 4 bytes, so width 13 gives 39 bytes rounded up to 40.
      // The 54 bytes are the file and info headers.
      const int stride = (width * 3 + 3) / 4 * 4;
      EXPECT_EQ(std::filesystem::file_size(file), static_cast<std::uintmax_t>(54 + stride * height));
      QImageReader reader(QtPath(file), "bmp");
      const QImage back = reader.read();
      ASSERT_FALSE(back.isNull()) << reader.errorString().toStdString();
      ASSERT_EQ(back.size(), source.size());
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) ASSERT_EQ(back.pixel(x, y) | 0xFF000000u, source.pixel(x, y) | 0xFF000000u) << x << "," << y;
    }
  }
}

TEST(Ico, EachImageKeepsItsSizeColoursAndTransparentPixels) {
  const auto file = TempFile("pattern.ico");
  const std::vector<QImage> sources = {Pattern(32, 32, true), Pattern(16, 16, true)};
  ASSERT_TRUE(resgen::WriteIco(sources, file));
  QImageReader reader(QtPath(file), "ico");
  ASSERT_EQ(reader.imageCount(), 2) << reader.errorString().toStdString();
  for (const QImage& source : sources) {
    // Converting gives non-premultiplied ARGB, the same format Pattern builds the sources in.
    const QImage back = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(back.size(), source.size());
    for (int y = 0; y < source.height(); ++y) {
      for (int x = 0; x < source.width(); ++x) {
        const QRgb want = source.pixel(x, y), got = back.pixel(x, y);
        // Where the source is transparent only alpha is compared, because a fully transparent
        // pixel's colour need not survive.
        if (qAlpha(want) == 0) {
          ASSERT_EQ(qAlpha(got), 0) << x << "," << y;
        } else {
          ASSERT_EQ(got, want) << x << "," << y;
        }
      }
    }
    // Images are expected back in the order they were written, 32 and then 16.
    reader.jumpToNextImage();
  }
}

}  // namespace
