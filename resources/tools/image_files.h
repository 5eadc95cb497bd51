// Writing images in the Windows file formats the resource table names.
#pragma once
#include <filesystem>
#include <vector>

#include <QImage>

namespace resgen {

// 24-bit uncompressed bitmap, bottom-up rows. Alpha is dropped.
bool WriteBmp24(const QImage& image, const std::filesystem::path& file);

// Icon file with one 32-bit image (straight alpha plus AND mask) per entry.
bool WriteIco(const std::vector<QImage>& images, const std::filesystem::path& file);

}  // namespace resgen
