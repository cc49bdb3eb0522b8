/*
 * Stores a picture as one palette index per pixel and writes it out as an enlarged palette PNG.
 * Drawing goes through set(), whose bounds check clips fill() and frame() too. Colours come in
 * only at write_png, which builds the 16 RGB entries and feeds the PNG writer row by row.
 */
#include "tools/font/indexed_image.h"

#include <algorithm>
#include <array>
#include <vector>

#include "tools/common/png_file.h"

namespace fontgen {

IndexedImage::IndexedImage(int width, int height, std::uint8_t colour)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, colour) {}

std::uint8_t IndexedImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void IndexedImage::set(int x, int y, std::uint8_t colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * width_ + x] = colour;
}

void IndexedImage::fill(int x0, int y0, int x1, int y1, std::uint8_t colour) {
    // Both corners are included, so equal ones paint one pixel, and swapped ones paint nothing.
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) set(x, y, colour);
    }
}

void IndexedImage::frame(int x0, int y0, int x1, int y1, std::uint8_t colour) {
    fill(x0, y0, x1, y0, colour);
    fill(x0, y1, x1, y1, colour);
    fill(x0, y0, x0, y1, colour);
    fill(x1, y0, x1, y1, colour);
}

namespace {

// Colour c shows DAC entry kAttribute[c]; after the mode set an entry's bits 0/1/2 add
// 42 to blue/green/red and bits 3/4/5 add 21 (6-bit levels).
constexpr std::array<int, 16> kAttribute{0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

std::array<std::uint8_t, 3> palette_colour(int colour) {
    const int entry = kAttribute[colour];
    const auto level = [&](int high_bit, int low_bit) {
        // Colour 6 uses entry 20, with bits 2 and 4 set: red 42, green 21 and blue 0, which scale
        // to 170, 85 and 0, a brown.
        const int six = ((entry >> high_bit) & 1) * 42 + ((entry >> low_bit) & 1) * 21;
        return static_cast<std::uint8_t>(six * 255 / 63);
    };
    return {level(2, 5), level(1, 4), level(0, 3)};
}

}  // namespace

void write_png(const std::filesystem::path& file, const IndexedImage& image, int scale) {
    tools::PngFormat format;
    format.width = image.width() * scale;
    format.height = image.height() * scale;
    format.colours = tools::PngColours::kPalette;
    for (int c = 0; c < 16; ++c) format.palette.push_back(palette_colour(c));
    std::vector<std::uint8_t> row(static_cast<std::size_t>(format.width));
    tools::write_png(file, format, [&](int y) {
        // Dividing by the scale repeats pixels: at scale 3 output columns 0 to 2 show column 0.
        // The scale must be at least 1. The mask keeps indices inside the 16 entries, and the one
        // buffer is refilled on each call.
        for (int x = 0; x < format.width; ++x) row[x] = image.at(x / scale, y / scale) & 0x0F;
        return row.data();
    });
}

}  // namespace fontgen
