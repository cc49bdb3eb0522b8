#include "tools/shooter_data/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace shooter_data {

RgbImage to_rgb(const IndexedImage& image, const GamePalette& palette, int scale) {
    RgbImage out{image.width() * scale, image.height() * scale, {}};
    out.rgb.reserve(static_cast<std::size_t>(out.width * out.height * 3));
    auto eight_bit = [](std::uint8_t six_bit) {
        return static_cast<std::uint8_t>(six_bit * 255 / 63);
    };
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const Rgb c = palette[image.at(x / scale, y / scale) & 15];
            out.rgb.insert(out.rgb.end(), {eight_bit(c.r), eight_bit(c.g), eight_bit(c.b)});
        }
    return out;
}

void write_png(const std::filesystem::path& path, const RgbImage& image) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                         &std::fclose);
    if (!file) throw std::runtime_error("cannot write " + path.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("libpng could not start");
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed writing " + path.string());
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, image.rgb.data() + static_cast<std::size_t>(y * image.width * 3));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

}  // namespace shooter_data
