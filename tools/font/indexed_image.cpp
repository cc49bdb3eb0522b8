#include "tools/font/indexed_image.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>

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

png_color palette_colour(int colour) {
    const int entry = kAttribute[colour];
    const auto level = [&](int high_bit, int low_bit) {
        const int six = ((entry >> high_bit) & 1) * 42 + ((entry >> low_bit) & 1) * 21;
        return static_cast<png_byte>(six * 255 / 63);
    };
    return png_color{level(2, 5), level(1, 4), level(0, 3)};
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

void write_png(const std::filesystem::path& file, const IndexedImage& image, int scale) {
    std::unique_ptr<std::FILE, FileCloser> out(std::fopen(file.c_str(), "wb"));
    if (!out) throw std::runtime_error("cannot write " + file.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("libpng could not start writing " + file.string());
    }
    const int width = image.width() * scale;
    const int height = image.height() * scale;
    std::vector<png_byte> row(static_cast<std::size_t>(width));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed writing " + file.string());
    }
    png_init_io(png, out.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::array<png_color, 16> palette{};
    for (int c = 0; c < 16; ++c) palette[c] = palette_colour(c);
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) row[x] = image.at(x / scale, y / scale) & 0x0F;
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
}

}  // namespace fontgen
