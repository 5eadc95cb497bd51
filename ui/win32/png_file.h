// Writes an image as a PNG file: 8-bit RGB, the image data in stored
// (uncompressed) deflate blocks, which every reader takes, so no compression
// library is needed.
#pragma once
#include <filesystem>

#include "ui/image.h"

namespace ui::win32 {

bool WritePng(const Bitmap& image, const std::filesystem::path& file);

}  // namespace ui::win32
