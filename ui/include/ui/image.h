// Bitmaps and icons (from resources or files) and image lists.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace ui {

// Pixels are 0xAARRGGBB, top row first. An image whose pixels the decoder
// cannot read (a PNG inside an icon) keeps its size and path with no pixels.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::filesystem::path path;
  int resource_id = 0;
  bool operator==(const Bitmap&) const = default;
};

// A .bmp file; nullopt when it is missing or not a readable bitmap.
std::optional<Bitmap> LoadBitmapFile(const std::filesystem::path& file);
// Bitmap resource by id (resource table), nullopt when unknown or unreadable.
std::optional<Bitmap> LoadBitmapResource(int id);
// Icon resource by id, the image closest to the size asked for.
std::optional<Bitmap> LoadIconResource(int id, int cx, int cy);

// Images of one size, addressed by index in the order they were added.
class ImageList {
 public:
  ImageList(int cx, int cy) : cx_(cx), cy_(cy) {}
  int Add(const Bitmap& image) {
    images_.push_back(image);
    return static_cast<int>(images_.size()) - 1;
  }
  int Count() const { return static_cast<int>(images_.size()); }
  const Bitmap& At(int index) const { return images_.at(index); }
  int Width() const { return cx_; }
  int Height() const { return cy_; }

 private:
  int cx_, cy_;
  std::vector<Bitmap> images_;
};

}  // namespace ui
