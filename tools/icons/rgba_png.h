// Writes an RGBA picture as a PNG file (libpng), with no time stamp, so that the same
// picture always gives the same bytes.
#pragma once

#include <filesystem>

#include "tools/icons/icon_picture.h"

namespace icons {

void write_rgba_png(const std::filesystem::path& path, const RgbaImage& image);

}  // namespace icons
