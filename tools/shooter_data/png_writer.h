// Writes 8-bit RGB pictures as PNG files (libpng).
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/shooter_data/game_palette.h"
#include "tools/shooter_data/indexed_image.h"

namespace shooter_data {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // 3 bytes per pixel, row by row
};

RgbImage to_rgb(const IndexedImage& image, const GamePalette& palette, int scale = 1);
void write_png(const std::filesystem::path& path, const RgbImage& image);

}  // namespace shooter_data
